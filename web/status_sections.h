#pragma once

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <mutex>

// The objects that other outputs add to /status.json under names of their own (the uploader's
// "upload"), each replaced whole by its owner from any thread and read whole by the server at
// each request. It outlives the servers that read it: a restarted server shows the same.
class StatusSections {
  public:
    void Set(const QString& name, const QJsonValue& section) {
        const std::lock_guard lock(mutex_);
        sections_.insert(name, section);
    }
    QMap<QString, QJsonValue> All() const {
        const std::lock_guard lock(mutex_);
        return sections_;
    }

  private:
    mutable std::mutex mutex_;
    QMap<QString, QJsonValue> sections_;
};
