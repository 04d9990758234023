#pragma once

#include <QByteArray>
#include <QString>

// The password or secret key from the first line of a file. Raises ZornikError, naming the
// file but never showing its content, when it cannot be read or when its group or others may
// read or write it (as ssh refuses a private key).
QByteArray ReadSecretFile(const QString& path);
