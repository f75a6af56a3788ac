#include "platform/scrollbar.h"

#include <QKeyEvent>

TScrollBar::TScrollBar(int min, int max, int position, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent) {
  setRange(min, max);
  setSingleStep(1);
  setPageStep(LargeChange);
  setValue(position);
  setFocusPolicy(Qt::StrongFocus);
  // The thumb's track position never passes the last place where the whole thumb fits.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (action == SliderMove && sliderPosition() > LargestTrackPosition()) {
      setSliderPosition(LargestTrackPosition());
    }
  });
}

void TScrollBar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      triggerAction(SliderSingleStepSub);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      triggerAction(SliderSingleStepAdd);
      break;
    case Qt::Key_PageUp:
      triggerAction(SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      triggerAction(SliderPageStepAdd);
      break;
    case Qt::Key_Home:
      triggerAction(SliderToMinimum);
      break;
    case Qt::Key_End:
      triggerAction(SliderToMaximum);
      break;
    default:
      QScrollBar::keyPressEvent(event);
      return;
  }
  event->accept();
}
