/*
 * Checks which texts count as whole numbers and what happens to the rest. The first two tests feed
 * tables of texts to TryStrToInt, which reports success and fills its argument; StrToInt must
 * agree on the good ones, and the third test covers the exception it throws for bad ones.
 */
#include "common/errors.h"
#include "settings/int_syntax.h"

#include <gtest/gtest.h>

namespace {

TEST(IntSyntax, AcceptsTheNumberForms) {
    // Hex digits may fill all 32 bits, so $FFFFFFFF reads as -1. The lowest int is written as a
    // subtraction because 2147483648 alone does not fit an int.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},
        {"15", 15},
        {"007", 7},
        {"+42", 42},
        {"-42", -42},
        {"   12", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$10", 16},
        {"x1f", 31},
        {"X1F", 31},
        {"0x20", 32},
        {"0XaB", 171},
        {"$FFFFFFFF", -1},
        {"0x80000000", -2147483647 - 1},
        {"$000000000001", 1},
        {"  $7fffffff", 2147483647},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        int value = -99;
        EXPECT_TRUE(TryStrToInt(QString::fromUtf8(text), value)) << text;
        EXPECT_EQ(value, expected) << text;
        EXPECT_EQ(StrToInt(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(IntSyntax, RefusesEverythingElse) {
    // Leading spaces pass, but trailing ones and tabs do not; a sign and a hex prefix do not mix.
    const char* cases[] = {
        "",    "   ",  "+",          "-",           "abc",         "true",        "12 ",
        "12a", " 1 2", "\t12",       "2147483648",  "-2147483649", "99999999999", "$",
        "0x",  "x",    "$100000000", "0x1FFFFFFFF", "-$10",        "+0x10",       "$1g",
        "1.5", "1e3",  "00x10",      "$ 1",         "٣",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        int value = -99;
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), value)) << text;
        // A refusal must leave the caller's variable as it was.
        EXPECT_EQ(value, -99) << text;
    }
}

TEST(IntSyntax, StrictConversionNamesTheText) {
    for (const QString& text : {QString(), QStringLiteral("15s"), QStringLiteral(" 1 ")}) {
        SCOPED_TRACE(text.toStdString());
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text.toStdString() << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

}  // namespace
