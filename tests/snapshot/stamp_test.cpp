#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

#include "snapshot/bitmap_image.h"
#include "snapshot/stamp.h"
#include "snapshot/stamp_template.h"
#include "tests/snapshot/test_pictures.h"

namespace {

struct Rgb {
    int r, g, b;
};
Rgb At(const Bitmap& bmp, int x, int y) {
    const std::uint8_t* p = bmp.row(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

// The box: the rows and columns that the stamp changed, found from the bottom-right.
QSize ChangedArea(const Bitmap& before, const Bitmap& after) {
    int w = 0, h = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const Rgb a = At(before, x, y), b = At(after, x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) {
                w = std::max(w, x + 1);
                h = std::max(h, y + 1);
            }
        }
    }
    return {w, h};
}

TEST(Stamp, PaintsInTheBitmapsByteOrder) {
    Bitmap bmp = SolidBitmap(5, 3, 0, 0, 0);  // 15-byte rows padded to 16
    QImage image = BitmapImage(bmp);
    QPainter(&image).fillRect(1, 1, 3, 2, QColor(200, 90, 30));
    EXPECT_EQ(At(bmp, 3, 2).r, 200);
    EXPECT_EQ(At(bmp, 3, 2).g, 90);
    EXPECT_EQ(At(bmp, 3, 2).b, 30);
    EXPECT_EQ(At(bmp, 4, 2).r, 0);  // the row's end and the padding stay as they were
    EXPECT_EQ(bmp.row(1)[15], 0);
    EXPECT_EQ(At(bmp, 1, 0).r, 0);
}

TEST(Stamp, PixelSizeIsEightPointsAtTheResolution) {
    EXPECT_EQ(StampPixelSize(96), 11);
    EXPECT_EQ(StampPixelSize(72), 8);
    EXPECT_EQ(StampPixelSize(120), 13);
    EXPECT_EQ(StampPixelSize(144), 16);
}

TEST(Stamp, LimeTextOnABlackBoxAtTheTopLeft) {
    // A background whose red and blue differ, so a swapped byte order would show.
    const Bitmap before = SolidBitmap(320, 240, 30, 90, 200);
    Bitmap bmp = before;
    DrawStamp(bmp, "14.3.2008 17:59:34");

    const QSize box = ChangedArea(before, bmp);
    EXPECT_EQ(box, QSize(120, 13));  // DejaVu Sans Bold at 11 px: advance x cell height
    bool lime = false;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            const Rgb p = At(bmp, x, y);
            // only black, lime and the antialiased greens between them
            ASSERT_EQ(p.r, 0) << x << "," << y;
            ASSERT_EQ(p.b, 0) << x << "," << y;
            lime = lime || p.g == 255;
        }
    }
    EXPECT_TRUE(lime);
    const Rgb corner = At(bmp, 0, 0);
    EXPECT_EQ(corner.g, 0);  // the box starts at (0, 0), black
    const Rgb outside = At(bmp, box.width(), 0);
    EXPECT_EQ(outside.r, 200);
    EXPECT_EQ(outside.g, 90);
    EXPECT_EQ(outside.b, 30);
}

TEST(Stamp, NarrowerTextLeavesTheOldBoxEnd) {
    Bitmap bmp = SolidBitmap(200, 40, 255, 255, 255);
    DrawStamp(bmp, "14.12.2008 17:59:34");
    const Bitmap first = bmp;
    const QSize wide = ChangedArea(SolidBitmap(200, 40, 255, 255, 255), first);
    DrawStamp(bmp, "1.1.2009 0:00:00");
    const QSize narrow = ChangedArea(SolidBitmap(200, 40, 255, 255, 255), bmp);
    EXPECT_EQ(narrow, wide);  // the right end of the old box stays
    EXPECT_NE(ChangedArea(first, bmp).width(), wide.width());
}

TEST(Stamp, ClippedAtTheEdgesAndNothingOnAnEmptyBitmap) {
    Bitmap small = SolidBitmap(30, 5, 1, 2, 3);
    DrawStamp(small, "14.3.2008 17:59:34");
    EXPECT_EQ(small.width, 30);
    EXPECT_EQ(small.pixels.size(), small.imageSize());
    EXPECT_EQ(At(small, 29, 4).r, 0);  // the box reaches both edges
    EXPECT_EQ(At(small, 29, 4).b, 0);

    Bitmap empty;
    DrawStamp(empty, "14.3.2008 17:59:34");
    EXPECT_TRUE(empty.pixels.empty());
}

TEST(Stamp, BoldFaceAtThePixelSizeOfTheResolution) {
    const QString text = "5.3.2008 8:04:09";
    Bitmap bmp = SolidBitmap(400, 40, 0, 0, 200);
    DrawStamp(bmp, text, 144);
    QFont font("MS Sans Serif");
    font.setPixelSize(16);
    font.setBold(true);
    const QFontMetrics bold(font);
    font.setBold(false);
    const QFontMetrics regular(font);
    ASSERT_NE(bold.horizontalAdvance(text), regular.horizontalAdvance(text));
    EXPECT_EQ(ChangedArea(SolidBitmap(400, 40, 0, 0, 200), bmp),
              QSize(bold.horizontalAdvance(text), bold.height()));
}

// The rows from the top of the tallest lime pixel to the bottom of the lowest: the height
// of the digits as a viewer sees them.
int LimeHeight(const Bitmap& bmp) {
    int top = -1, bottom = -1;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            if (At(bmp, x, y).g > 128 && At(bmp, x, y).r == 0) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// Size 0 is today's stamp, pixel for pixel; a number is that pixel size; "auto" makes the
// digits about 2.5 % of the frame's height, never smaller than today and never wider than
// the frame.
TEST(Stamp, SizeSetting) {
    const QString text = "14.12.2008 17:59:34";
    const Bitmap plain = SolidBitmap(1920, 1080, 30, 90, 200);
    Bitmap today = plain, zero = plain;
    DrawStamp(today, text);
    DrawStamp(zero, text, 96, 0);
    EXPECT_EQ(today.pixels, zero.pixels);
    EXPECT_EQ(StampFontPixelSize(0, 1920, 1080, text), 11);
    EXPECT_EQ(StampFontPixelSize(30, 1920, 1080, text), 30);

    Bitmap big = plain;
    DrawStamp(big, text, 96, StampSizeAuto);
    const int digits = LimeHeight(big);
    EXPECT_GE(digits, 0.022 * 1080) << digits;
    EXPECT_LE(digits, 0.03 * 1080) << digits;
    const QSize box = ChangedArea(plain, big);
    EXPECT_LT(box.width(), 1920);

    struct Frame {
        int w, h;
    };
    for (const Frame f : {Frame{640, 480}, Frame{320, 240}, Frame{160, 4000}, Frame{100, 40}}) {
        const int px = StampFontPixelSize(StampSizeAuto, f.w, f.h, text);
        EXPECT_GE(px, 11) << f.w << "x" << f.h;
        QFont font("MS Sans Serif");
        font.setPixelSize(px);
        font.setBold(true);
        if (px > 11) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), f.w) << f.w;
        }
    }
    // A tall narrow frame: the width, not the height, sets the size.
    EXPECT_LT(StampFontPixelSize(StampSizeAuto, 160, 4000, text),
              StampFontPixelSize(StampSizeAuto, 1920, 4000, text));
}

// Every pixel the stamp changed, as one rectangle.
QRect ChangedRect(const Bitmap& before, const Bitmap& after) {
    QRect r;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const Rgb a = At(before, x, y), b = At(after, x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) r |= QRect(x, y, 1, 1);
        }
    return r;
}

TEST(StampTemplate, ExpandsTheFieldsAndKeepsTheRest) {
    const QDateTime t(QDate(2008, 3, 5), QTime(8, 4, 9));  // a Wednesday, day 65
    const QLocale czech(QLocale::Czech), english(QLocale::English);
    const struct {
        const char* tmpl;
        QLocale locale;
        QString expected;
    } cases[] = {
        {"%Y-%m-%d %H:%M:%S", czech, "2008-03-05 08:04:09"},
        {"den %j", czech, "den 065"},
        {"%A %a %B %b", english, "Wednesday Wed March Mar"},
        {"%A %B", czech, czech.dayName(3) + ' ' + czech.standaloneMonthName(3)},
        {"%k: 100%%", czech, "Chata: 100%"},
        {"a\\nb", czech, "a\nb"},  // the two characters "\\n": a new line
        {"Chata\\n%d.%m.", czech, "Chata\n05.03."},
        {"%q %", czech, "%q %"},
        {"", czech, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandStampTemplate(c.tmpl, t, c.locale, "Chata"), c.expected) << c.tmpl;
    EXPECT_EQ(ExpandStampTemplate("[%k]\\", t, czech, {}),
              "[]\\");  // no name; a lone backslash kept
}

// The default look is today's stamp pixel for pixel; each place puts the box in its corner or
// its band; the outline draws no box; a text wider than the frame is cut at its edge.
TEST(Stamp, PlacesOutlineAndLines) {
    const Bitmap plain = SolidBitmap(320, 240, 30, 90, 200);
    const QString text = "14.3.2008 17:59:34";
    Bitmap today = plain, look = plain;
    DrawStamp(today, text);
    DrawStamp(look, text, 96, StampLook{});
    EXPECT_EQ(today.pixels, look.pixels);
    const QRect topLeft = ChangedRect(plain, today);
    ASSERT_EQ(topLeft, QRect(0, 0, 120, 13));

    const struct {
        StampPlace place;
        QRect box;
    } places[] = {
        {StampPlace::TopRight, QRect(200, 0, 120, 13)},
        {StampPlace::BottomLeft, QRect(0, 227, 120, 13)},
        {StampPlace::BottomRight, QRect(200, 227, 120, 13)},
        {StampPlace::Top, QRect(0, 0, 320, 13)},
        {StampPlace::Bottom, QRect(0, 227, 320, 13)},
    };
    for (const auto& p : places) {
        Bitmap bmp = plain;
        DrawStamp(bmp, text, 96, StampLook{0, p.place, false});
        EXPECT_EQ(ChangedRect(plain, bmp), p.box) << static_cast<int>(p.place);
    }

    // Two lines: twice as tall, as wide as the longer line, flush right.
    Bitmap two = plain;
    DrawStamp(two, "Chata\n" + text, 96, StampLook{0, StampPlace::BottomRight, false});
    EXPECT_EQ(ChangedRect(plain, two), QRect(200, 214, 120, 26));

    // Outlined: lime and black only where the glyphs are, the background around them kept.
    Bitmap outlined = plain;
    DrawStamp(outlined, text, 96, StampLook{0, StampPlace::TopLeft, true});
    const QRect glyphs = ChangedRect(plain, outlined);
    EXPECT_TRUE(topLeft.adjusted(-1, -1, 1, 1).contains(glyphs));
    int kept = 0, lime = 0;
    for (int y = glyphs.top(); y <= glyphs.bottom(); ++y)
        for (int x = glyphs.left(); x <= glyphs.right(); ++x) {
            const Rgb p = At(outlined, x, y);
            kept += p.r == 200 && p.g == 90 && p.b == 30;
            lime += p.g == 255 && p.r == 0;
        }
    EXPECT_GT(kept, glyphs.width() * glyphs.height() / 20);  // a box would keep none
    EXPECT_GT(lime, 0);

    // Far wider than the frame: its start stays in view at the right place, cut at the edge.
    const QString longText = QString("Chata u lesa, vychodni svah ").repeated(4) + text;
    for (const StampPlace place : {StampPlace::BottomRight, StampPlace::Bottom}) {
        Bitmap bmp = plain;
        DrawStamp(bmp, longText, 96, StampLook{0, place, false});
        EXPECT_EQ(ChangedRect(plain, bmp), QRect(0, 227, 320, 13));
        EXPECT_EQ(bmp.pixels.size(), plain.pixels.size());
    }
}

}  // namespace
