#pragma once

#include <QLabel>

// A text of the status bar with a short form: the whole text while the bar gives it the room,
// the short one when the window is too narrow for it, so neither is ever cut. The tooltip
// always has the whole text.
class ShortenableText : public QLabel
{
public:
    ShortenableText(const QString &whole, const QString &shortForm, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize sizeFor(const QString &text) const;

    QString m_whole;
    QString m_short;
};
