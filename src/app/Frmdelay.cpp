/*
 * Lays out a dialog of fixed size at fixed pixel positions and reads the entered delay back in
 * milliseconds. No layout manager makes room for longer text, so fonts are sized in pixels and the
 * explanation's font is fitted to its box. OK and Cancel only end the dialog; enteredDelay() then
 * turns the text in the field into a number.
 */
#include "app/Frmdelay.h"

#include <algorithm>

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include "settings/Settings.h"

namespace kelmo {

namespace {

// A size in pixels keeps the text in proportion to the fixed geometry, where one in points would
// change with the screen's resolution.
QFont pixelFont(const QFont& base, int pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The explanation's box is sized for a narrow face; a wider one is
// narrowed step by step until the whole text fits, rather than cut off.
QFont fittingFont(QFont font, const QString& text, QSize box) {
  constexpr int kNarrowest = 70;
  // Tries 100, 95 and so on down to 70 percent; if even 70 is too wide, that font is returned all
  // the same. Height shows whether the wrapped lines fit, width catches a single word longer than
  // a line.
  for (int stretch = 100; stretch >= kNarrowest; stretch -= 5) {
    font.setStretch(stretch);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(), box), Qt::TextWordWrap, text);
    if (needed.height() <= box.height() && needed.width() <= box.width()) break;
  }
  return font;
}

}  // namespace

TBtnRightDlg::TBtnRightDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BtnRightDlg"));
  setWindowTitle(QStringLiteral("Edit Frame Delay"));
  setFixedSize(388, 179);
  const QFont base = font();
  // The buttons and the spin box inherit this bold font; the labels set their own from `base`.
  setFont(pixelFont(base, 11, true));

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 281, 161);

  DlgFrameDelay = new QLabel(QStringLiteral("Edit Frame Delay"), this);
  DlgFrameDelay->setObjectName(QStringLiteral("DlgFrameDelay"));
  DlgFrameDelay->setFont(pixelFont(base, 16, true));
  DlgFrameDelay->setGeometry(24, 24, 253, 20);

  Explanation =
      new QLabel(QStringLiteral("On very fast and powerful  computers, it may become necessary to slow "
                                "down animations by inserting a delay time between successive frames. "
                                "Please enter a suitable delay time (in milliseconds) for your system:"),
                 this);
  Explanation->setObjectName(QStringLiteral("Explanation"));
  Explanation->setWordWrap(true);
  Explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Explanation->setGeometry(24, 56, 253, 52);
  // Must follow the text and the geometry, as both are read back here.
  Explanation->setFont(fittingFont(pixelFont(base, 11, false), Explanation->text(), Explanation->size()));

  FrameDelayLabel = new QLabel(QStringLiteral("Frame Delay [ms]:"), this);
  FrameDelayLabel->setObjectName(QStringLiteral("FrameDelayLabel"));
  FrameDelayLabel->setFont(pixelFont(base, 11, false));
  FrameDelayLabel->setGeometry(24, 128, 124, 22);

  // An emptied field that loses the focus reads as 0, like any text that is
  // not a number, rather than snapping back to the value before.
  SpinFrameDelay = new QSpinBox(this);
  SpinFrameDelay->setObjectName(QStringLiteral("SpinFrameDelay"));
  // The limits come from the setting itself, so the dialog cannot offer a delay outside them.
  const SettingRange range = settingRange(&SettingsValues::frameDelay);
  SpinFrameDelay->setRange(range.low, range.high);
  SpinFrameDelay->setSingleStep(5);
  SpinFrameDelay->setValue(0);
  SpinFrameDelay->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  SpinFrameDelay->setGeometry(152, 128, 121, 22);
  FrameDelayLabel->setBuddy(SpinFrameDelay);

  OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setGeometry(300, 8, 77, 27);
  OKBtn->setDefault(true);
  CancelBtn =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(300, 40, 77, 27);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the text, because value() can still give the earlier number for an emptied field. Empty
// text fails the conversion and yields 0; a number is held within the spin box's limits.
int TBtnRightDlg::enteredDelay() const {
  bool isNumber = false;
  const int typed = SpinFrameDelay->cleanText().trimmed().toInt(&isNumber);
  return isNumber ? std::clamp(typed, SpinFrameDelay->minimum(), SpinFrameDelay->maximum()) : 0;
}

void TBtnRightDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done after the base class, which may choose a focus of its own on showing; with OK focused,
  // the keyboard can confirm at once.
  OKBtn->setFocus();
}

}  // namespace kelmo
