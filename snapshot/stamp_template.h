#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The stamp's text from the user's template: %Y %m %d %H %M %S %j as strftime writes them
// (zero-padded), %a %A %b %B the short and long day and month names in the locale's language,
// %k the camera's name, %% a percent sign, and the two characters "\n" a new line. Any other
// "%" sequence, and a "%" at the end, is kept as written.
QString ExpandStampTemplate(const QString& tmpl, const QDateTime& t, const QLocale& locale,
                            const QString& camera);
