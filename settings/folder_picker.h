#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

// The question asked before a folder that does not exist is created, in the user's language.
QString CreateFolderQuestion();

// What OK in the picker does with the path in its edit box. An existing folder is accepted. A
// missing one is accepted only when `confirmCreate` says yes, and is then created with every
// missing folder above it. A relative path is taken from `baseDir`. Returns the accepted
// folder's absolute path, or an empty text when the picker should stay open; `error` tells why
// a folder that the user agreed to could not be made (empty otherwise).
QString AcceptFolder(const QString& typed, const QString& baseDir,
                     const std::function<bool()>& confirmCreate, QString* error = nullptr);

// A modal folder picker: the folder tree from the root, opened at the process's current folder,
// and an edit box with the chosen folder's path in which a new folder's path may be typed.
class FolderPicker : public QDialog {
    Q_OBJECT
  public:
    explicit FolderPicker(QWidget* parent = nullptr);

    QString Folder() const { return folder_; }  // after OK: the accepted folder
    QLineEdit* PathEdit() const { return edit_; }

    void accept() override;

  private:
    QFileSystemModel* model_;
    QTreeView* tree_;
    QLineEdit* edit_;
    QString startDir_;
    QString folder_;
};
