#pragma once

#include <QLineEdit>
#include <functional>

namespace host {

// The number edit (the "ned" controls): a number with a fixed count of decimals, written with the
// decimal comma and no thousands separator ("15,00"). The point typed on a numeric keypad counts
// as the comma. A blank edit is worth 0. Leaving the edit writes the number out with all its
// decimals; a blank edit stays blank.
//
// The screen's key rules hook in before the edit's own: OnKeyDown sees every key pressed (set
// the key to 0 to swallow it), OnKeyPress every character, Backspace (8) and Return (13)
// included (set it to a null character to refuse it, or to another character to type that one).
// A hook that throws refuses the key as well: host::Abort silently, other errors shown by the
// host's error display.
class TNumberEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TNumberEdit(QWidget *parent = nullptr);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    double GetNumber() const;
    // Shows the number with the edit's decimals.
    void SetNumber(double value);
    // True when the text is blank.
    bool isBlank() const;

    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(QChar &key)> OnKeyPress;

signals:
    // The text changed, by the user or by SetNumber.
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString format(double value) const;
    void updateValidator();

    int m_decimals = 2;
};

} // namespace host
