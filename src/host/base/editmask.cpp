/*
 * Parses a mask definition once into a list of cells, one per shown character, and works from that
 * list afterwards. Stored text enters through contentFromStored, which yields a content string;
 * accept and fill decide what typed or pasted characters do to it; displayText and storedText turn
 * it into the shown and the saved form. An index means the same position in the content and in the
 * cells, so both must have the same length when fill writes.
 */
#include "host/base/editmask.h"

namespace host {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Position of the first ';' of the definition that is not escaped by '\', or -1.
qsizetype maskEnd(const QString &definition)
{
    for (qsizetype i = 0; i < definition.size(); ++i) {
        // Stepping over the escaped character keeps "\;" inside the mask: "9\;9;0" ends its mask
        // at index 4, not 2.
        if (definition.at(i) == u'\\')
            ++i;
        else if (definition.at(i) == u';')
            return i;
    }
    return -1;
}

} // namespace

// What each place character accepts: 0 and the capitals must be filled, 9, # and the small
// letters may stay blank.
std::optional<EditMask::Place> EditMask::placeOf(QChar c)
{
    switch (c.unicode()) {
    case u'0':
    case u'9':
        return Place{Accepts::Digit, c == u'0'};
    case u'#':
        return Place{Accepts::DigitOrSign, false};
    case u'L':
    case u'l':
        return Place{Accepts::Letter, c == u'L'};
    case u'A':
    case u'a':
        return Place{Accepts::Alphanumeric, c == u'A'};
    case u'C':
    case u'c':
        return Place{Accepts::Any, c == u'C'};
    default:
        return std::nullopt;
    }
}

EditMask::EditMask(const QString &definition) : m_spec(definition)
{
    const qsizetype end = maskEnd(definition);
    parseMask(end < 0 ? definition : definition.left(end));
    if (end < 0)
        return;
    // For "99:99;0; " the rest is "0; ": literals are left out of the stored text and an empty
    // place shows a space.
    const QString rest = definition.mid(end + 1);
    const qsizetype split = rest.indexOf(u';');
    const QString save = split < 0 ? rest : rest.left(split);
    // Only an exact "0" drops the literals; an empty or unknown flag keeps them.
    m_saveLiterals = save != u"0";
    if (split >= 0 && split + 1 < rest.size())
        m_blank = rest.at(split + 1);
}

// Case signs and the escape sign take no cell of their own, so ">L\-9" gives three cells: an
// upper-case letter, the literal '-' and a digit.
void EditMask::parseMask(const QString &mask)
{
    Case letterCase = Case::Keep;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        const QChar next = i + 1 < mask.size() ? mask.at(i + 1) : QChar();
        Cell cell;
        cell.letterCase = letterCase;
        switch (c.unicode()) {
        case u'\\':
            // A '\' at the very end has nothing to escape and stands for itself.
            cell.literal = i + 1 < mask.size() ? mask.at(++i) : c;
            break;
        case u'>':
        case u'<':
            // Both signs of the pair are consumed together; otherwise the second would switch a
            // new case on.
            if ((c == u'<' && next == u'>') || (c == u'>' && next == u'<')) {
                letterCase = Case::Keep;
                ++i;
            } else {
                letterCase = c == u'>' ? Case::Upper : Case::Lower;
            }
            continue;
        default:
            if (const std::optional<Place> place = placeOf(c)) {
                cell.place = true;
                cell.required = place->required;
                cell.accepts = place->accepts;
            } else {
                cell.literal = c;
            }
            break;
        }
        m_cells.append(cell);
    }
}

// Positions outside the mask count as no place, which lets isRequired and accept index the cells
// after this test.
bool EditMask::isPlace(int pos) const
{
    return pos >= 0 && pos < size() && m_cells.at(pos).place;
}

bool EditMask::isRequired(int pos) const
{
    return isPlace(pos) && m_cells.at(pos).required;
}

QChar EditMask::literalAt(int pos) const
{
    return pos >= 0 && pos < size() && !m_cells.at(pos).place ? m_cells.at(pos).literal : QChar();
}

int EditMask::nextPlace(int pos) const
{
    for (int i = qMax(pos, 0); i < size(); ++i) {
        if (m_cells.at(i).place)
            return i;
    }
    return -1;
}

// The search excludes pos itself: in "99:99", previousPlace(3) gives 1, and previousPlace(size())
// gives the last place.
int EditMask::previousPlace(int pos) const
{
    for (int i = qMin(pos, size()) - 1; i >= 0; --i) {
        if (m_cells.at(i).place)
            return i;
    }
    return -1;
}

std::optional<QChar> EditMask::accept(int pos, QChar c) const
{
    // A space is refused because content uses it to mark an empty place; fill and
    // contentFromStored deal with it before they call accept.
    if (!isPlace(pos) || !c.isPrint() || c == u' ')
        return std::nullopt;
    const Cell &cell = m_cells.at(pos);
    bool ok = false;
    switch (cell.accepts) {
    case Accepts::Digit:
        ok = isAsciiDigit(c);
        break;
    case Accepts::DigitOrSign:
        ok = isAsciiDigit(c) || c == u'+' || c == u'-';
        break;
    case Accepts::Letter:
        // isLetter also takes accented and non-Latin letters, while digits are limited to 0 to 9.
        ok = c.isLetter();
        break;
    case Accepts::Alphanumeric:
        ok = c.isLetter() || isAsciiDigit(c);
        break;
    case Accepts::Any:
        ok = true;
        break;
    }
    if (!ok)
        return std::nullopt;
    if (cell.letterCase == Case::Upper)
        return c.toUpper();
    if (cell.letterCase == Case::Lower)
        return c.toLower();
    return c;
}

QString EditMask::blankContent() const
{
    QString content;
    content.reserve(size());
    for (const Cell &cell : m_cells)
        content.append(cell.place ? QChar(u' ') : cell.literal);
    return content;
}

// Writes by index, so content must already be as long as the mask. The variable end moves only
// when a character is used, so literals passed over before a refused character do not count in the
// result.
int EditMask::fill(QString &content, int pos, const QString &text) const
{
    pos = qMax(pos, 0);
    int end = pos;
    for (qsizetype i = 0; i < text.size() && pos < size(); ++i) {
        const QChar c = text.at(i);
        // Literals that differ from the character are passed over: "12" into "9.99.999" puts the 2
        // at index 2.
        while (pos < size() && !m_cells.at(pos).place && m_cells.at(pos).literal != c)
            ++pos;
        if (pos >= size())
            break;
        if (!m_cells.at(pos).place) {
            end = ++pos; // the text's literal matches the mask's
            continue;
        }
        // Taking the blank character as an empty place lets a shown text such as "1.__.___" be
        // pasted back.
        if (c == u' ' || c == m_blank) {
            content[pos] = u' ';
            end = ++pos;
        } else if (const auto entered = accept(pos, c)) {
            content[pos] = *entered;
            end = ++pos;
        } else {
            // A literal typed early ("1.1" into "9.99.999") ends the group: go past it.
            for (int q = pos + 1; q < size(); ++q) {
                // With "1.1.1" the second '.' meets the place at index 3, matches the literal at 4
                // and moves on to 5, giving "1.1 .1  ". A character that matches no later literal
                // is dropped and pos stays.
                if (!m_cells.at(q).place && m_cells.at(q).literal == c) {
                    end = pos = q + 1;
                    break;
                }
            }
        }
    }
    return end;
}

QString EditMask::contentFromStored(const QString &stored) const
{
    QString content = blankContent();
    if (m_saveLiterals) {
        fill(content, 0, stored);
        return content;
    }
    // Without literals the characters belong to the places in order; characters no place
    // takes (punctuation of a number written with its literals) are skipped.
    int pos = nextPlace(0);
    // With "99:99;0; " both "1234" and "12:34" give "12:34". After the last place pos is -1, and
    // surplus characters are ignored.
    for (qsizetype i = 0; i < stored.size() && pos >= 0; ++i) {
        const QChar c = stored.at(i);
        if (c == u' ' || c == m_blank) {
            content[pos] = u' ';
        } else if (const auto entered = accept(pos, c)) {
            content[pos] = *entered;
        } else {
            continue;
        }
        pos = nextPlace(pos + 1);
    }
    return content;
}

QString EditMask::displayText(const QString &content) const
{
    QString shown = content;
    for (int i = 0; i < size() && i < shown.size(); ++i) {
        // Only places are replaced, so a space that is a literal of the mask stays a space.
        if (m_cells.at(i).place && shown.at(i) == u' ')
            shown[i] = m_blank;
    }
    return shown;
}

bool EditMask::hasFilledPlace(const QString &content) const
{
    for (int i = 0; i < size() && i < content.size(); ++i) {
        if (m_cells.at(i).place && content.at(i) != u' ')
            return true;
    }
    return false;
}

bool EditMask::isComplete(const QString &content) const
{
    for (int i = 0; i < size(); ++i) {
        // Content shorter than the mask counts as unfilled in its missing positions.
        if (m_cells.at(i).required && (i >= content.size() || content.at(i) == u' '))
            return false;
    }
    return true;
}

// Indexes without a check: last must lie inside both the mask and the content, as storedText
// ensures.
QString EditMask::storedPrefix(const QString &content, int last) const
{
    QString stored;
    for (int i = 0; i <= last; ++i) {
        if (m_cells.at(i).place || m_saveLiterals)
            stored.append(content.at(i));
    }
    return stored;
}

// Cutting at the last filled place drops trailing blanks and literals: in "9.99.999" the content
// "1.1 .   " is stored as "1.1", or as "11" without literals.
QString EditMask::storedText(const QString &content) const
{
    int last = -1;
    for (int i = 0; i < size() && i < content.size(); ++i) {
        if (m_cells.at(i).place && content.at(i) != u' ')
            last = i;
    }
    return last < 0 ? QString() : storedPrefix(content, last);
}

QString EditMask::formatText(const QString &stored) const
{
    if (isEmpty())
        return stored;
    const QString content = contentFromStored(stored);
    // A stored text with no character that the places take also shows as empty, rather than as a
    // bare mask.
    return hasFilledPlace(content) ? displayText(content) : QString();
}

} // namespace host
