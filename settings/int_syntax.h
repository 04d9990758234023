#pragma once

#include <QString>

// The number syntax of the settings: leading spaces, then a decimal number with an optional
// sign in the 32-bit signed range, or "$", "x", "X", "0x" or "0X" followed by hexadecimal
// digits giving the 32 bits of the value (so 8 digits may be negative). Nothing may follow.
bool TryStrToInt(const QString& text, int& out);

// As TryStrToInt; raises EConvertError ("'%s' is not a valid integer value") on other text.
int StrToInt(const QString& text);
