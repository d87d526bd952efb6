/*
 * Checks the rules of an edit mask through tables of definitions, inputs and results, with no
 * widget involved. A mask is a row of places to fill and fixed literals, and its text takes three
 * forms: the stored text, the content, which has the full length of the mask with a space in each
 * empty place, and the shown text, where the mask's blank character stands for those spaces. The
 * tests turn stored text into content and back, type into content with fill, and ask whether it is
 * complete. Positions count over places and literals alike.
 */
#include "host/base/editmask.h"

#include <QtTest>

using namespace host;

class TestEditMask : public QObject
{
    Q_OBJECT

private slots:
    // Slots ending in _data fill the table for the slot of the same name, which runs once for each
    // row; places has no table and checks its values directly.
    void parse_data();
    void parse();
    void storedAndShown_data();
    void storedAndShown();
    void accept_data();
    void accept();
    void fill_data();
    void fill();
    void complete_data();
    void complete();
    void places();
};

// A definition has up to three parts separated by semicolons: the mask, then 0 or 1 for saving the
// literals, then the blank character.
void TestEditMask::parse_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("saveLiterals");
    QTest::addColumn<QChar>("blank");
    QTest::newRow("brand") << "99999;0; " << 5 << false << QChar(u' ');
    // The size counts literals too: six places and two colons make 8.
    QTest::newRow("time") << "99:99:99;0; " << 8 << false << QChar(u' ');
    QTest::newRow("picture") << "9.99.999;1;_" << 8 << true << QChar(u'_');
    // With both parts left out, literals are saved and the blank is an underscore; the next row
    // leaves out only the last part.
    QTest::newRow("defaults") << "99-99" << 5 << true << QChar(u'_');
    QTest::newRow("save only") << "99-99;0" << 5 << false << QChar(u'_');
    // The backslash makes the first semicolon a literal of the mask, so the parts are split at the
    // later ones. Two digits, the semicolon and two digits make 5.
    QTest::newRow("escaped separator") << "99\\;99;0;*" << 5 << false << QChar(u'*');
    // The marks > and < only set the case of what follows, so just the four letters count.
    QTest::newRow("case marks take no place") << ">LL<ll;1;_" << 4 << true << QChar(u'_');
    // An empty definition is valid: it gives a mask of size 0 that still has the default settings.
    QTest::newRow("empty") << "" << 0 << true << QChar(u'_');
}

void TestEditMask::parse()
{
    QFETCH(QString, definition);
    QFETCH(int, size);
    QFETCH(bool, saveLiterals);
    QFETCH(QChar, blank);
    const EditMask mask(definition);
    QCOMPARE(mask.size(), size);
    QCOMPARE(mask.isEmpty(), size == 0);
    QCOMPARE(mask.saveLiterals(), saveLiterals);
    QCOMPARE(mask.blank(), blank);
    QCOMPARE(mask.definition(), definition);
}

// For each mask of the system: what a field stores and what it shows, from a stored text.
void TestEditMask::storedAndShown_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("brand full") << "99999;0; "
                                << "00012"
                                << "00012"
                                << "00012";
    // Empty places at the end are left out of the stored text but filled with blanks in the shown
    // one, so "12" is shown with three spaces behind it.
    QTest::newRow("brand short") << "99999;0; "
                                 << "12"
                                 << "12"
                                 << "12   ";
    // An empty value is shown as nothing at all, not as a row of five blanks.
    QTest::newRow("brand empty") << "99999;0; "
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("test number") << "9999999999;0; "
                                 << "0000000042"
                                 << "0000000042"
                                 << "0000000042";
    QTest::newRow("time") << "99:99:99;0; "
                          << "123045"
                          << "123045"
                          << "12:30:45";
    QTest::newRow("time partial") << "99:99:99;0; "
                                  << "0130"
                                  << "0130"
                                  << "01:30:  ";
    // Blanks between filled places are stored. Without them "45" would move up and be read back as
    // minutes.
    QTest::newRow("time blank inside") << "99:99:99;0; "
                                       << "12  45"
                                       << "12  45"
                                       << "12:  :45";
    // Literals in the input are recognised and dropped when the mask does not save them, so both
    // ways of writing a time store the same text.
    QTest::newRow("time given with colons") << "99:99:99;0; "
                                            << "12:30:45"
                                            << "123045"
                                            << "12:30:45";
    QTest::newRow("picture") << "9.99.999;1;_"
                             << "1.01.001"
                             << "1.01.001"
                             << "1.01.001";
    // The stored text ends at the last filled place, so the second point, which follows it, is not
    // saved even though literals are.
    QTest::newRow("picture level 2") << "9.99.999;1;_"
                                     << "1.01"
                                     << "1.01"
                                     << "1.01.___";
    QTest::newRow("picture level 1") << "9.99.999;1;_"
                                     << "1"
                                     << "1"
                                     << "1.__.___";
    // Input without the points still finds its places, and the points are added to the stored text
    // because this mask saves literals.
    QTest::newRow("picture without literals") << "9.99.999;1;_"
                                              << "101001"
                                              << "1.01.001"
                                              << "1.01.001";
    // The same mask with the flag at 0: the shown text is equal, only the stored one lacks the
    // points.
    QTest::newRow("picture save 0") << "9.99.999;0;_"
                                    << "101001"
                                    << "101001"
                                    << "1.01.001";
    QTest::newRow("cpf") << "999.999.999-99;0; "
                         << "12345678909"
                         << "12345678909"
                         << "123.456.789-09";
    QTest::newRow("cnpj") << "99.999.999/9999-99;0; "
                          << "12345678000195"
                          << "12345678000195"
                          << "12.345.678/0001-95";
    QTest::newRow("cnpj written with literals") << "99.999.999/9999-99;0; "
                                                << "12.345.678/0001-95"
                                                << "12345678000195"
                                                << "12.345.678/0001-95";
    QTest::newRow("cnpj save 1") << "99.999.999/9999-99;1;_"
                                 << "12345678000195"
                                 << "12.345.678/0001-95"
                                 << "12.345.678/0001-95";
    // "12345" fills the places up to the second point. The stored text holds the point between
    // filled places but not the one after them.
    QTest::newRow("cnpj partial save 1") << "99.999.999/9999-99;1;_"
                                         << "12345"
                                         << "12.345"
                                         << "12.345.___/____-__";
    QTest::newRow("too long is cut") << "99999;0; "
                                     << "1234567"
                                     << "12345"
                                     << "12345";
    // A character that does not fit is passed over without using up a place, so the "2" goes to
    // the second place and not the third.
    QTest::newRow("refused characters skipped") << "99999;0; "
                                                << "1a2"
                                                << "12"
                                                << "12   ";
    QTest::newRow("upper case") << ">LLL;0;_"
                                << "abc"
                                << "ABC"
                                << "ABC";
    // A case mark holds until the next one: the first letter is raised, the two after it are
    // lowered.
    QTest::newRow("lower after upper") << ">L<LL;0;_"
                                       << "ABC"
                                       << "Abc"
                                       << "Abc";
    // The pair <> ends the case change, so "b" and "C" stay as they were given after the raised
    // "A".
    QTest::newRow("case off") << ">L<>LL;0;_"
                              << "abC"
                              << "AbC"
                              << "AbC";
    // The escaped 9 is a literal and only the second 9 is a place. In "95" the first digit matches
    // the literal and the "5" fills the place.
    QTest::newRow("escaped literal digit") << "\\99;1;_"
                                           << "95"
                                           << "95"
                                           << "95";
    // Without saved literals only the "5" is stored, while the fixed 9 still appears in the shown
    // text.
    QTest::newRow("escaped literal save 0") << "\\99;0;_"
                                            << "5"
                                            << "5"
                                            << "95";
}

// Takes the input through the content to the stored text, and separately straight to the shown
// text.
void TestEditMask::storedAndShown()
{
    QFETCH(QString, definition);
    QFETCH(QString, input);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const EditMask mask(definition);
    const QString content = mask.contentFromStored(input);
    QCOMPARE(mask.storedText(content), stored);
    QCOMPARE(mask.formatText(input), shown);
    // What a field stores reads back to the same content.
    QCOMPARE(mask.contentFromStored(stored), content);
}

// Each row offers one character to one position. The result is the character to enter, which may
// differ from the key in case, or nothing when it is refused.
void TestEditMask::accept_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QChar>("entered"); // null: refused
    QTest::newRow("digit in 9") << "9" << 0 << QChar(u'7') << QChar(u'7');
    QTest::newRow("letter in 9") << "9" << 0 << QChar(u'a') << QChar();
    QTest::newRow("digit in 0") << "0" << 0 << QChar(u'0') << QChar(u'0');
    QTest::newRow("sign in 0") << "0" << 0 << QChar(u'-') << QChar();
    // This place takes a sign as well as digits, unlike 9 and 0.
    QTest::newRow("sign in #") << "#" << 0 << QChar(u'-') << QChar(u'-');
    QTest::newRow("plus in #") << "#" << 0 << QChar(u'+') << QChar(u'+');
    QTest::newRow("letter in #") << "#" << 0 << QChar(u'x') << QChar();
    QTest::newRow("accented letter in L") << "L" << 0 << QChar(u'ç') << QChar(u'ç');
    QTest::newRow("digit in l") << "l" << 0 << QChar(u'1') << QChar();
    QTest::newRow("digit in A") << "A" << 0 << QChar(u'1') << QChar(u'1');
    QTest::newRow("punctuation in a") << "a" << 0 << QChar(u'-') << QChar();
    QTest::newRow("punctuation in C") << "C" << 0 << QChar(u'-') << QChar(u'-');
    // A space in the content means an empty place, so it cannot be entered as a character even
    // where any other would do.
    QTest::newRow("blank is no character") << "c" << 0 << QChar(u' ') << QChar();
    QTest::newRow("upper") << ">c" << 0 << QChar(u'a') << QChar(u'A');
    // The case change also covers letters outside ASCII.
    QTest::newRow("lower") << "<C" << 0 << QChar(u'Ç') << QChar(u'ç');
    // Position 1 is the hyphen, because literals count as positions; nothing can be entered over
    // them.
    QTest::newRow("literal position") << "9-9" << 1 << QChar(u'5') << QChar();
    QTest::newRow("escaped place char is literal") << "\\0" << 0 << QChar(u'0') << QChar();
    // A position equal to the size is refused like any other that takes no character, so a cursor
    // at the end needs no check of its own.
    QTest::newRow("past the end") << "99" << 2 << QChar(u'5') << QChar();
}

void TestEditMask::accept()
{
    QFETCH(QString, definition);
    QFETCH(int, pos);
    QFETCH(QChar, key);
    QFETCH(QChar, entered);
    const auto result = EditMask(definition).accept(pos, key);
    // A refusal comes back without a value and is turned into the null character that the table
    // uses for it.
    QCOMPARE(result.value_or(QChar()), entered);
}

// Typing or pasting text at a position of the content.
void TestEditMask::fill_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("before"); // shown text before
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after"); // shown text after
    QTest::addColumn<int>("end");
    // Position 2 is a colon, so the digit goes into place 3 and the end is 4.
    QTest::newRow("skips literal") << "99:99:99;0;_"
                                   << "12:__:__" << 2 << "3"
                                   << "12:3_:__" << 4;
    // Typing the literal that stands at the position only steps over it, from 2 to 3, and leaves
    // the text alone.
    QTest::newRow("typed literal consumed") << "99:99:99;0;_"
                                            << "12:__:__" << 2 << ":"
                                            << "12:__:__" << 3;
    QTest::newRow("overwrites") << "99999;0;_"
                                << "12345" << 1 << "9"
                                << "19345" << 2;
    // Nothing fits, so neither the text nor the position moves.
    QTest::newRow("refused") << "99999;0;_"
                             << "12___" << 2 << "x"
                             << "12___" << 2;
    QTest::newRow("full") << "99999;0;_"
                          << "12345" << 5 << "6"
                          << "12345" << 5;
    // The pasted literals match those of the mask. The end is 18, for 14 digits and 4 literals;
    // the next row gets there with the digits alone.
    QTest::newRow("paste formatted") << "99.999.999/9999-99;0;_"
                                     << "__.___.___/____-__" << 0 << "12.345.678/0001-95"
                                     << "12.345.678/0001-95" << 18;
    QTest::newRow("paste digits") << "99.999.999/9999-99;0;_"
                                  << "__.___.___/____-__" << 0 << "12345678000195"
                                  << "12.345.678/0001-95" << 18;
    // The hyphen and the "x" are dropped without using a place, but the space clears the third
    // one. So "3" goes to the fourth place and the end is 4.
    QTest::newRow("paste drops junk") << "99999;0;_"
                                      << "_____" << 0 << "1-2 x3"
                                      << "12_3_" << 4;
    // The second point comes while place 3 is still empty. It ends the group there: the place
    // stays blank, filling goes on behind the point at 4, and "001" takes 5 to 7.
    QTest::newRow("early literal ends group") << "9.99.999;1;_"
                                              << "_.__.___" << 0 << "1.1.001"
                                              << "1.1_.001" << 8;
    // Both the blank character of the mask and a plain space clear a place, here 1 and 2, and move
    // on by one.
    QTest::newRow("blank clears") << "99999;0;_"
                                  << "12345" << 1 << "_ "
                                  << "1__45" << 3;
    // Digits left over once the mask is full are ignored, and the end does not go beyond the size.
    QTest::newRow("stops at end") << "99;0;_"
                                  << "__" << 0 << "12345"
                                  << "12" << 2;
}

void TestEditMask::fill()
{
    QFETCH(QString, definition);
    QFETCH(QString, before);
    QFETCH(int, pos);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, end);
    const EditMask mask(definition);
    QString content = before;
    // Turns the shown text into content by putting a space for each blank character. This holds as
    // long as the blank is not also a literal of the mask, which no row here uses.
    content.replace(mask.blank(), u' ');
    // Changes the content in place and returns the end position, so this has to run before the
    // displayed text is compared.
    QCOMPARE(mask.fill(content, pos, text), end);
    QCOMPARE(mask.displayText(content), after);
}

// The two answers are independent: a text is complete when no required place is empty, and filled
// as soon as one place holds a character.
void TestEditMask::complete_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("filled");
    // A mask of optional places is complete even when empty, so only the second answer tells an
    // empty value from an entered one.
    QTest::newRow("optional empty") << "99999;0; "
                                    << "" << true << false;
    QTest::newRow("optional partial") << "99999;0; "
                                      << "12" << true << true;
    QTest::newRow("required empty") << "00000;0; "
                                    << "" << false << false;
    QTest::newRow("required partial") << "00000;0; "
                                      << "123" << false << true;
    QTest::newRow("required full") << "00000;0; "
                                   << "12345" << true << true;
    // The two required places hold "1" and "2"; the optional third may stay empty.
    QTest::newRow("mixed, required filled") << "009;0; "
                                            << "12" << true << true;
    QTest::newRow("required letter") << "LL;0; "
                                     << "a" << false << true;
    // In a place for any character the hyphen counts as filled like a letter.
    QTest::newRow("required any char") << "CC;1;_"
                                       << "a-" << true << true;
}

void TestEditMask::complete()
{
    QFETCH(QString, definition);
    QFETCH(QString, stored);
    QFETCH(bool, complete);
    QFETCH(bool, filled);
    const EditMask mask(definition);
    const QString content = mask.contentFromStored(stored);
    QCOMPARE(mask.isComplete(content), complete);
    QCOMPARE(mask.hasFilledPlace(content), filled);
}

// In this mask the places are 0, 1, 3, 4, 6 and 7, with colons at 2 and 5, which explains the
// positions expected below.
void TestEditMask::places()
{
    const EditMask mask(QStringLiteral("99:99:99;0; "));
    QVERIFY(mask.isPlace(0));
    QVERIFY(!mask.isPlace(2));
    QCOMPARE(mask.literalAt(2), QChar(u':'));
    // A place has no literal and answers with the null character.
    QCOMPARE(mask.literalAt(0), QChar());
    QVERIFY(!mask.isRequired(0));
    QVERIFY(EditMask(QStringLiteral("0")).isRequired(0));
    // From a literal the search goes forward to the next place; from the end there is none and the
    // answer is -1.
    QCOMPARE(mask.nextPlace(2), 3);
    QCOMPARE(mask.nextPlace(8), -1);
    // Position 3 is a place itself but is not counted, so the search steps back over the colon to
    // 1.
    QCOMPARE(mask.previousPlace(3), 1);
    QCOMPARE(mask.previousPlace(0), -1);
    // Empty content already has the full length with its literals in position. It is shown
    // unchanged here because the blank of this mask is a space.
    QCOMPARE(mask.blankContent(), QStringLiteral("  :  :  "));
    QCOMPARE(mask.displayText(mask.blankContent()), QStringLiteral("  :  :  "));
    // With an underscore as the blank, each space in a place is replaced and the colon is kept.
    QCOMPARE(EditMask(QStringLiteral("99:99;1;_")).displayText(QStringLiteral("1 :  ")),
             QStringLiteral("1_:__"));
}

// Creates the application object and runs the slots. The moc output is included after it because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestEditMask)
#include "tst_editmask.moc"
