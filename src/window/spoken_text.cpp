#include "window/spoken_text.h"

#include "window/accessible.h"

namespace {

class TAccessibleSpokenText : public QAccessibleWidget {
 public:
  explicit TAccessibleSpokenText(TSpokenText* text)
      : QAccessibleWidget(text, QAccessible::StaticText) {}

  QString text(QAccessible::Text type) const override {
    const auto* spoken = static_cast<const TSpokenText*>(widget());
    if (type == QAccessible::Name && spoken->Text) return spoken->Text();
    return QAccessibleWidget::text(type);
  }
};

}  // namespace

TSpokenText::TSpokenText(QWidget* parent) : QWidget(parent) {
  UseAccessibleInterface<TSpokenText, TAccessibleSpokenText>();
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(1, 1);
}
