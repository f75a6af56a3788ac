#include "window/scrollbar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include "window/accessible.h"

namespace {

// A screen reader is told of a slider, which chooses a value, not of a scroll bar, which
// scrolls; with its position as the value and the range in its description.
class TAccessibleSlider : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TAccessibleSlider(TScrollBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
  }
  QVariant currentValue() const override { return Bar()->value(); }
  void setCurrentValue(const QVariant& value) override { Bar()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return Bar()->maximum(); }
  QVariant minimumValue() const override { return Bar()->minimum(); }
  QVariant minimumStepSize() const override { return Bar()->singleStep(); }

 private:
  TScrollBar* Bar() const { return static_cast<TScrollBar*>(widget()); }
};

// Draws a scroll bar's thumb as long as its page size makes it, as the desktop does, instead of
// the widget style's long thumb for the page step; hit tests and dragging follow, since Qt asks
// the style where the thumb is.
class TThumbStyle : public QProxyStyle {
 public:
  // Over a style of its own of the application's kind (a proxy owns its base style).
  TThumbStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  // Still long enough to take hold of.
  static constexpr int ShortestThumb = 6;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr || bar->orientation != Qt::Horizontal ||
        (part != SC_ScrollBarSlider && part != SC_ScrollBarAddPage &&
         part != SC_ScrollBarSubPage)) {
      return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const QRect groove = QProxyStyle::subControlRect(control, option, SC_ScrollBarGroove, widget);
    const int positions = bar->maximum - bar->minimum + TScrollBar::PageSize;
    const int length = std::clamp(groove.width() * TScrollBar::PageSize / std::max(positions, 1),
                                  std::min(ShortestThumb, groove.width()), groove.width());
    const int offset = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                               groove.width() - length, bar->upsideDown);
    const int thumbLeft = groove.left() + offset;
    QRect rect;
    switch (part) {
      case SC_ScrollBarSlider:
        rect = QRect(thumbLeft, groove.top(), length, groove.height());
        break;
      case SC_ScrollBarSubPage:
        rect = QRect(groove.left(), groove.top(), offset, groove.height());
        break;
      default:
        rect = QRect(thumbLeft + length, groove.top(), groove.right() + 1 - thumbLeft - length,
                     groove.height());
        break;
    }
    return visualRect(bar->direction, bar->rect, rect);
  }
};

}  // namespace

TScrollBar::TScrollBar(int min, int max, int position, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent) {
  UseAccessibleInterface<TScrollBar, TAccessibleSlider>();
  auto* style = new TThumbStyle;
  style->setParent(this);
  setStyle(style);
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

QRect TScrollBar::ThumbRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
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

// Qt turns a notch into three steps and moves the thumb as a drag would; the desktop steps once.
// Turning up or left steps towards Min, down or right towards Max.
void TScrollBar::wheelEvent(QWheelEvent* event) {
  constexpr int Notch = 120;
  const QPoint angle = event->angleDelta();
  FWheelAngle += angle.y() != 0 ? angle.y() : -angle.x();
  for (; FWheelAngle >= Notch; FWheelAngle -= Notch) triggerAction(SliderSingleStepSub);
  for (; FWheelAngle <= -Notch; FWheelAngle += Notch) triggerAction(SliderSingleStepAdd);
  event->accept();
}

// Qt's own menu, in Qt's own words (translated with Qt's texts), but "scroll here" places the
// thumb as dragging it there would.
void TScrollBar::contextMenuEvent(QContextMenuEvent* event) {
  const auto text = [](const char* source) {
    return QCoreApplication::translate("QScrollBar", source);
  };
  QMenu menu(this);
  menu.setFont(window()->font());  // a popup takes the application's font, not the window's
  const QAction* here = menu.addAction(text("Scroll here"));
  menu.addSeparator();
  const QAction* leftEdge = menu.addAction(text("Left edge"));
  const QAction* rightEdge = menu.addAction(text("Right edge"));
  menu.addSeparator();
  const QAction* pageLeft = menu.addAction(text("Page left"));
  const QAction* pageRight = menu.addAction(text("Page right"));
  menu.addSeparator();
  const QAction* scrollLeft = menu.addAction(text("Scroll left"));
  const QAction* scrollRight = menu.addAction(text("Scroll right"));
  const QAction* chosen = menu.exec(event->globalPos());
  if (chosen == here) PlaceThumbAt(event->pos().x());
  if (chosen == leftEdge) triggerAction(SliderToMinimum);
  if (chosen == rightEdge) triggerAction(SliderToMaximum);
  if (chosen == pageLeft) triggerAction(SliderPageStepSub);
  if (chosen == pageRight) triggerAction(SliderPageStepAdd);
  if (chosen == scrollLeft) triggerAction(SliderSingleStepSub);
  if (chosen == scrollRight) triggerAction(SliderSingleStepAdd);
}

// Centres the thumb on x, as far as the track allows.
void TScrollBar::PlaceThumbAt(int x) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove =
      style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
  const QRect thumb = ThumbRect();
  const int span = groove.width() - thumb.width();
  const int offset = std::clamp(x - groove.left() - thumb.width() / 2, 0, span);
  const int position =
      QStyle::sliderValueFromPosition(minimum(), maximum(), offset, span, option.upsideDown);
  setValue(std::min(position, LargestTrackPosition()));
}

// The desktop shows which scroll bar has the focus by its thumb; the widget style shows
// nothing. A focused thumb is filled in the selection colour.
void TScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.fillRect(ThumbRect().adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight));
}
