#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace host {

// An edit mask written "mask;save-literals;blank", for example "99:99:99;0; ".
//
// Mask characters: 0 digit (required), 9 digit (optional), # digit, '+' or '-' (optional),
// L/l letter, A/a letter or digit, C/c any character (upper case required, lower case optional),
// \ takes the next character as a literal, > upper case from here, < lower case, <> no case
// change. Any other character is a literal. Save flag 0 drops the literals from the stored
// text, 1 keeps them (the default); the third part is the character shown in an empty place
// ('_' by default).
//
// The engine works on "content": a text as long as the mask, holding the literal at every
// literal position and, at every place, the character entered or a space for an empty place.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &definition);

    // An empty mask means a plain text: no places, no formatting.
    bool isEmpty() const { return m_cells.isEmpty(); }
    QString definition() const { return m_spec; }
    bool saveLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }

    // Positions of the shown text.
    int size() const { return int(m_cells.size()); }
    bool isPlace(int pos) const;
    bool isRequired(int pos) const;
    QChar literalAt(int pos) const;
    // The first place at or after pos, the last place before pos; -1 when there is none.
    int nextPlace(int pos) const;
    int previousPlace(int pos) const;

    // What a key enters at a place: the character (case applied) or nothing when refused.
    std::optional<QChar> accept(int pos, QChar c) const;

    QString blankContent() const;
    // Writes text into content from pos on, as typing or pasting it would; literals in the text
    // that match the mask's are taken as such, characters no place accepts are dropped. Returns
    // the position after the last character used; pos itself when none was.
    int fill(QString &content, int pos, const QString &text) const;
    // Content of a text in stored form (with or without literals, as the save flag says).
    QString contentFromStored(const QString &stored) const;

    QString displayText(const QString &content) const;
    // The text a field stores: the places (and literals with save flag 1) up to the last filled
    // place; empty when no place is filled. Unfilled places in between are spaces.
    QString storedText(const QString &content) const;
    bool hasFilledPlace(const QString &content) const;
    // True when every required place is filled.
    bool isComplete(const QString &content) const;

    // The shown form of a stored text, as a list shows it: its characters fill the places and
    // the literals are inserted. An empty stored text shows as empty.
    QString formatText(const QString &stored) const;

private:
    enum class Accepts
    {
        Digit,
        DigitOrSign,
        Letter,
        Alphanumeric,
        Any
    };
    enum class Case
    {
        Keep,
        Upper,
        Lower
    };
    struct Cell
    {
        bool place = false;
        bool required = false;
        Accepts accepts = Accepts::Any;
        Case letterCase = Case::Keep;
        QChar literal;
    };

    struct Place
    {
        Accepts accepts;
        bool required;
    };

    static std::optional<Place> placeOf(QChar c);
    void parseMask(const QString &mask);
    QString storedPrefix(const QString &content, int last) const;

    QString m_spec;
    QList<Cell> m_cells;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
};

} // namespace host
