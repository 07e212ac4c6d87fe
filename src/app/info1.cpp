/*
 * Builds a fixed-size dialog with a framed title and one button; clicking the button closes it
 * with the accepted result.
 */
#include "app/info1.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kelmo {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("KELMO - kELMO Information"));
  setFixedSize(378, 280);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // A sunken box draws a lowered outer and a raised inner bevel, one pixel each.
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setMidLineWidth(0);
  Panel1->setGeometry(8, 8, 353, 209);

  ProgramTitle = new QLabel(QStringLiteral("KELMO - kELMO v2.0"), Panel1);
  ProgramTitle->setObjectName(QStringLiteral("ProgramTitle"));
  QFont titleFont = ProgramTitle->font();
  // The family is only a request; the style hint steers the fallback where no font has that name.
  titleFont.setFamily(QStringLiteral("Sans Serif"));
  titleFont.setStyleHint(QFont::SansSerif);
  titleFont.setBold(true);
  // Set in pixels, like the fixed geometry, so the text does not outgrow its label at another DPI.
  titleFont.setPixelSize(21);
  ProgramTitle->setFont(titleFont);
  ProgramTitle->setAlignment(Qt::AlignCenter);
  // Relative to Panel1, not the dialog: 8 + 337 leaves 8 of its 353 pixels on the right.
  ProgramTitle->setGeometry(8, 26, 337, 24);

  Button1 = new QPushButton(QStringLiteral("&Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(145, 232, 89, 33);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TAboutBox::Button1Click() { accept(); }

}  // namespace kelmo
