#pragma once

#include <QString>

// Qt aborts when it finds no display. Empty when the program can open its window, else the
// message to print instead.
QString MissingDisplayMessage();
