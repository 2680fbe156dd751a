#include "controls/textlimit.h"

#include <QLineEdit>
#include <QValidator>

namespace controls {

namespace {

// Refuses an edit that makes the text longer than the limit; a text already longer (set by
// the program) can still be shortened. QLineEdit::setText() is not validated, unlike
// setMaxLength(), which would cut a longer text set by the program. The box validates the
// edited text in place, so the length before the edit is kept from its last change.
class LengthValidator : public QValidator {
public:
    LengthValidator(int length, QLineEdit* box)
        : QValidator(box), m_length(length), m_before(box->text().size()) {
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_before = text.size(); });
    }
    State validate(QString& input, int&) const override {
        return input.size() <= m_length || input.size() <= m_before ? Acceptable : Invalid;
    }

private:
    int m_length;
    int m_before;
};

} // namespace

void limitTyping(QLineEdit* box, int length) {
    if (length > 0)
        box->setValidator(new LengthValidator(length, box));
}

} // namespace controls
