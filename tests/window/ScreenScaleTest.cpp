// The main window on a screen Qt scales by QT_SCALE_FACTOR, which each run
// of this program is given (one test a factor): in the screen's own
// pixels every control is at its stored place and size times the factor,
// to within a pixel, its text in a font as much larger, and no label's
// text is cut off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <cmath>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "forms/qt/QtNative.h"

namespace {

double Factor() { return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(); }

// A length in the screen's pixels, at most a pixel from the stored one
// times the factor.
bool Near(double Shown, int Stored) { return std::abs(Shown - Stored * Factor()) <= 1.0; }

struct TStoredRect {
  const char* Name;
  int Left, Top, Width, Height;  // a label's size is its text's
  bool Label;
};

const std::vector<TStoredRect> Stored = {
    {"GroupBox1", 0, 0, 557, 348, false},  {"Label10", 8, 16, 0, 0, true},
    {"Label5", 294, 64, 0, 0, true},       {"Edit1", 344, 56, 121, 21, false},
    {"Label6", 308, 96, 0, 0, true},       {"Edit2", 344, 88, 121, 21, false},
    {"Label7", 308, 128, 0, 0, true},      {"Edit3", 344, 120, 121, 21, false},
    {"Label8", 294, 160, 0, 0, true},      {"Edit4", 344, 152, 121, 21, false},
    {"Label9", 280, 192, 0, 0, true},      {"Edit5", 344, 184, 121, 21, false},
    {"Button2", 344, 216, 121, 25, false}, {"Label1", 16, 272, 0, 0, true},
    {"Label2", 16, 288, 0, 0, true},       {"Label3", 16, 304, 0, 0, true},
    {"Label4", 16, 320, 0, 0, true},
};

TEST(ScreenScale, ControlsAreInProportionInTheScreensPixels) {
  TForm1 Form;
  ASSERT_TRUE(Form.LoadLayout(nullptr));
  QWidget* Window = NativeWidget(Form);
  Window->show();
  ASSERT_DOUBLE_EQ(Window->devicePixelRatioF(), Factor());
  // The whole client area as the screen gets it.
  const QPixmap Picture = Window->grab();
  EXPECT_TRUE(Near(Picture.width(), 557)) << Picture.width();
  EXPECT_TRUE(Near(Picture.height(), 348)) << Picture.height();
  for (const TStoredRect& Row : Stored) {
    SCOPED_TRACE(Row.Name);
    const TPublishedMember* Field = Form.Published().Find(Row.Name);
    ASSERT_NE(Field, nullptr);
    QWidget* Widget = NativeWidget(*Field->Load(Form));
    const QRect Place(Widget->mapTo(Window, QPoint(0, 0)), Widget->size());
    const double Ratio = Widget->devicePixelRatioF();
    EXPECT_TRUE(Near(Place.left() * Ratio, Row.Left)) << Place.left() * Ratio;
    EXPECT_TRUE(Near(Place.top() * Ratio, Row.Top)) << Place.top() * Ratio;
    if (!Row.Label) {
      EXPECT_TRUE(Near(Place.width() * Ratio, Row.Width)) << Place.width() * Ratio;
      EXPECT_TRUE(Near(Place.height() * Ratio, Row.Height)) << Place.height() * Ratio;
    } else {
      const auto* Label = static_cast<QLabel*>(Widget);
      EXPECT_LE(Label->sizeHint().width(), Label->width()) << Label->text().toStdString();
      EXPECT_LE(Label->sizeHint().height(), Label->height()) << Label->text().toStdString();
    }
    EXPECT_TRUE(Near(QFontInfo(Widget->font()).pixelSize() * Ratio, 13))
        << QFontInfo(Widget->font()).pixelSize() * Ratio;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication Application(argc, argv);
  return RUN_ALL_TESTS();
}
