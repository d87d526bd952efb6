#pragma once

#include <QLayout>

namespace host {

// Two parts of a bar side by side, the first at its natural width and the second taking the rest,
// while the width holds the first whole and the second at its minimum; on a narrower width the
// second goes under the first and both take the whole width. A toolbar whose commands and
// caption do not fit a small display takes two rows instead of running off its edge.
class TwoRowLayout : public QLayout
{
public:
    explicit TwoRowLayout(QWidget *parent = nullptr);
    ~TwoRowLayout() override;

    // The two parts, in order; the layout owns them.
    void setParts(QLayout *first, QLayout *second);
    // True when a width (the margins included) holds both parts on one row.
    bool oneRow(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The first part's width on one row.
    int firstWidth() const;
    // A part's height at a width.
    static int heightAt(const QLayoutItem *part, int width);

    QLayoutItem *m_parts[2] = {nullptr, nullptr};
};

} // namespace host
