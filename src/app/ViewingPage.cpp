/*
 * Builds a page whose single sunken label fills it from edge to edge.
 */
#include "app/ViewingPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/PageParts.h"

namespace kelmo {

ViewingPage::ViewingPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RegisterPage1"));
  panel_ = named(new QLabel(this), "Panel1");
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // With its size hints ignored, a large picture cannot force the page to grow.
  panel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
}

}  // namespace kelmo
