/*
 * Checks the free helper routines for blank texts, padded codes, day names, time entry, numeric
 * keystrokes, parameter names, registration numbers and code pictures. Nearly every check is a
 * table: a slot ending in _data fills named rows, and Qt Test runs the slot of the same name once
 * per row, which fetches the columns and compares a single call. The time checks install a
 * scripted prompter, so messages are recorded and can be compared instead of being shown. The last
 * check changes the shared host configuration and puts a saved copy back at its end, because the
 * pictures are read from there.
 */
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/routines.h"
#include "host/base/scriptedprompter.h"

#include <QtTest>

using namespace host;

class TestRoutines : public QObject
{
    Q_OBJECT

private slots:
    void emptyString_data();
    void emptyString();
    void emptyStringMasked_data();
    void emptyStringMasked();
    void replicate_data();
    void replicate();
    void ajusta_data();
    void ajusta();
    void nomeSemana();
    void timeSetText_data();
    void timeSetText();
    void timeSetTextRefuses_data();
    void timeSetTextRefuses();
    void maxNumber_data();
    void maxNumber();
    void existParam_data();
    void existParam();
    void ajustaInscricao_data();
    void ajustaInscricao();
    void pictPess_data();
    void pictPess();
    void pictPessFormatsWhatAjustaInscricaoLeaves();
    void dbPict();
};

void TestRoutines::emptyString_data()
{
    // QFETCH looks columns up by name and type, so a column renamed or retyped here must change in
    // the test slot as well.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("tab") << "\t " << true;
    QTest::newRow("zero") << "0" << false;
    // One character that is not blank is enough, whatever surrounds it.
    QTest::newRow("padded") << "  x " << false;
}

void TestRoutines::emptyString()
{
    QFETCH(QString, text);
    QFETCH(bool, empty);
    QCOMPARE(EmptyString(text), empty);
}

void TestRoutines::emptyStringMasked_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    // The last part of the mask names the blank character, here a space. Without the literal
    // colons only blanks are left, so the text counts as empty.
    QTest::newRow("time shown empty") << "99:99:99;0; "
                                      << "  :  :  " << true;
    QTest::newRow("time stored empty") << "99:99:99;0; "
                                       << "" << true;
    // A single filled pair makes the time not empty, even with minutes and seconds still blank.
    QTest::newRow("time filled") << "99:99:99;0; "
                                 << "12:  :  " << false;
    // The blank is an underscore here: with its two points removed, "_.__.___" is six underscores
    // and so empty.
    QTest::newRow("picture blanks") << "9.99.999;1;_"
                                    << "_.__.___" << true;
    QTest::newRow("picture code") << "9.99.999;1;_"
                                  << "1.01.001" << false;
    QTest::newRow("cnpj literals only") << "99.999.999/9999-99;0; "
                                        << "  .   .   /    -  " << true;
    // Text that does not fit the digit mask must still count as content, or a wrong entry would
    // pass as none.
    QTest::newRow("letters are not blanks") << "99999;0; "
                                            << "abc" << false;
    // With no mask there are no literals to set aside, so the point is content.
    QTest::newRow("no mask") << ""
                             << " . " << false;
}

void TestRoutines::emptyStringMasked()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(bool, empty);
    QCOMPARE(EmptyString(text, EditMask(mask)), empty);
}

void TestRoutines::replicate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("result");
    QTest::newRow("ten Z") << "Z" << 10 << "ZZZZZZZZZZ";
    QTest::newRow("one") << "Z" << 1 << "Z";
    QTest::newRow("zero") << "Z" << 0 << "";
    // A count below zero gives the same empty text as zero.
    QTest::newRow("negative") << "Z" << -3 << "";
    QTest::newRow("longer text") << "ab" << 3 << "ababab";
}

void TestRoutines::replicate()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, result);
    QCOMPARE(Replicate(text, n), result);
}

void TestRoutines::ajusta_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    QTest::newRow("brand") << "12" << 5 << "00012";
    // The blanks go before the width is measured: " 12  " already has five characters, yet it
    // becomes "12" and then "00012".
    QTest::newRow("brand with blanks") << " 12  " << 5 << "00012";
    QTest::newRow("full width") << "12345" << 5 << "12345";
    // The width is a minimum: a longer code comes back whole, since cutting it would turn it into
    // another code.
    QTest::newRow("too long kept") << "123456" << 5 << "123456";
    // No code stays no code. Padding it would make "00000", which reads as a real code.
    QTest::newRow("empty") << "" << 5 << "";
    QTest::newRow("blanks") << "     " << 5 << "";
    QTest::newRow("dish type") << "7" << 2 << "07";
    QTest::newRow("test number") << "42" << 10 << "0000000042";
}

void TestRoutines::ajusta()
{
    QFETCH(QString, code);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(Ajusta(code, width), result);
}

void TestRoutines::nomeSemana()
{
    // 2 March 2025 was a Sunday.
    const QStringList expected{"Domingo", "Segunda", "Terça", "Quarta",
                               "Quinta",  "Sexta",   "Sábado"};
    const QDate sunday(2025, 3, 2);
    // Seven days in a row from a Sunday cover each name once. QDate numbers Monday 1 to Sunday 7,
    // while this list starts at Sunday, so Sunday is where an index slips most easily.
    for (int day = 0; day < 7; ++day)
        QCOMPARE(NomeSemana(sunday.addDays(day)), expected.at(day));
    QCOMPARE(NomeSemana(sunday.addDays(7)), QStringLiteral("Domingo"));
    // An invalid date gives an empty name. The comparison does not tell a null string from an
    // empty one.
    QCOMPARE(NomeSemana(QDate()), QString());
}

void TestRoutines::timeSetText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("six digits") << "123045"
                                << "123045";
    QTest::newRow("hours only") << "12"
                                << "120000";
    QTest::newRow("hours and minutes") << "0130"
                                       << "013000";
    // Digits are taken in pairs from the left, so "123" is "12" and "3", giving 12:03:00 and not
    // 01:23:00.
    QTest::newRow("pair read by its digits") << "123"
                                             << "120300";
    // A blank keeps its place in the pair: "1 " is 01 and "30" stays 30. Dropping blanks first
    // would give "130", read as 13:00:00.
    QTest::newRow("colon typed early") << "1 30"
                                       << "013000";
    QTest::newRow("blank tens") << " 1 5"
                                << "010500";
    // The hours have no limit of 23, as the value may be a duration; only minutes and seconds are
    // held to 59.
    QTest::newRow("more than a day") << "990000"
                                     << "990000";
    QTest::newRow("limits") << "005959"
                            << "005959";
    // With colons the parts are split at them and each is padded alone: "1" becomes 01, "30"
    // stays, and the absent seconds become 00.
    QTest::newRow("with colons") << "1:30"
                                 << "013000";
    QTest::newRow("shown form") << "12:  :  "
                                << "120000";
    // Nothing typed is stored as an empty text, not as "000000", so no time stays distinct from
    // midnight.
    QTest::newRow("blanks clear") << "      "
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("colons only") << "  :  :  "
                                 << "";
}

void TestRoutines::timeSetText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    ScriptedPrompter prompts;
    // Declared after the prompter it refers to, so it is destroyed first.
    ScopedPrompter scope(prompts);
    QCOMPARE(TimeSetText(text), stored);
    // An accepted text must raise no message or question at all.
    QVERIFY(prompts.prompts().isEmpty());
}

void TestRoutines::timeSetTextRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // 60 is the first value past the limit. The message shows the time already split into parts,
    // 12:60:00, whereas a text that cannot be split is quoted as it was typed.
    QTest::newRow("minutes")
        << "126000"
        << "'12:60:00' não é um tempo válido: minutos e segundos vão de 00 a 59.";
    QTest::newRow("seconds")
        << "000075"
        << "'00:00:75' não é um tempo válido: minutos e segundos vão de 00 a 59.";
    QTest::newRow("letters") << "12ab"
                             << "'12ab' não é um tempo válido. Informe horas, minutos e "
                                "segundos no formato HH:MM:SS.";
    QTest::newRow("seven digits") << "1234567"
                                  << "'1234567' não é um tempo válido. Informe "
                                     "horas, minutos e segundos no formato HH:MM:SS.";
    QTest::newRow("four parts") << "1:2:3:4"
                                << "'1:2:3:4' não é um tempo válido. Informe "
                                   "horas, minutos e segundos no formato HH:MM:SS.";
    // Once colons are used a part may have two digits at most, so "300" is refused rather than
    // split further.
    QTest::newRow("three-digit part") << "1:300"
                                      << "'1:300' não é um tempo válido. Informe "
                                         "horas, minutos e segundos no formato HH:MM:SS.";
}

void TestRoutines::timeSetTextRefuses()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    ScriptedPrompter prompts;
    ScopedPrompter scope(prompts);
    // The refusal does two things: it records exactly one error and then throws Abort, so the
    // caller cannot go on with a bad time.
    QVERIFY_THROWS_EXCEPTION(Abort, TimeSetText(text));
    QCOMPARE(prompts.errors(), QStringList{message});
}

void TestRoutines::maxNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("intDigits");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("key");
    // The selection is what the key would replace. The limits apply to the text as it would be
    // after the key, not as it is now.
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("fifth digit") << "1234" << 5 << 2 << "5" << 4 << 0 << true;
    QTest::newRow("sixth digit") << "12345" << 5 << 2 << "6" << 5 << 0 << false;
    // The selected "5" goes out as the "6" comes in: "12346" still has five integer digits.
    QTest::newRow("digit over selection") << "12345" << 5 << 2 << "6" << 4 << 1 << true;
    QTest::newRow("all selected") << "12345,67" << 5 << 2 << "9" << 0 << 8 << true;
    QTest::newRow("second decimal comma") << "10,5" << 5 << 2 << "0" << 4 << 0 << true;
    QTest::newRow("third decimal comma") << "10,50" << 5 << 2 << "1" << 5 << 0 << false;
    // Point and comma both separate decimals, so the limit of two holds with either.
    QTest::newRow("third decimal point") << "10.50" << 5 << 2 << "1" << 5 << 0 << false;
    QTest::newRow("point as separator") << "10" << 5 << 2 << "." << 2 << 0 << true;
    // The caret is before the comma, so the digit counts as an integer one: "112345,5" has six
    // against a limit of five.
    QTest::newRow("integer digit before comma") << "12345,5" << 5 << 2 << "1" << 0 << 0 << false;
    QTest::newRow("dilution third integer") << "12" << 2 << 2 << "3" << 2 << 0 << false;
    QTest::newRow("dilution decimal") << "12" << 2 << 2 << "," << 2 << 0 << true;
    // The comma would give "12,345": the integer part fits, but three decimals are over the limit
    // of two.
    QTest::newRow("separator splits digits") << "12345" << 2 << 2 << "," << 2 << 0 << false;
    QTest::newRow("second separator") << "1,5" << 5 << 2 << "." << 3 << 0 << false;
    // Typing over the comma joins both sides: "1,55" becomes "1555", four integer digits against
    // three.
    QTest::newRow("replacing the separator") << "1,55" << 3 << 2 << "5" << 1 << 1 << false;
    // Control keys pass even when both parts are full; otherwise a full edit could not be
    // corrected.
    QTest::newRow("backspace passes") << "12345,67" << 5 << 2 << "\b" << 8 << 0 << true;
    // Position and length both lie outside the two characters. The digit still counts as one more,
    // "123", and is refused.
    QTest::newRow("selection beyond text") << "12" << 2 << 2 << "3" << 9 << 9 << false;
}

void TestRoutines::maxNumber()
{
    QFETCH(QString, text);
    QFETCH(int, intDigits);
    QFETCH(int, decimals);
    QFETCH(QString, key);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, accepted);
    QCOMPARE(MaxNumber(text, intDigits, decimals, key, selStart, selLength), accepted);
}

void TestRoutines::existParam_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    const QStringList params{"P_CDPRODUTO", ":P_CDNVPRODUTO"};
    QTest::newRow("present") << params << "P_CDPRODUTO" << true;
    QTest::newRow("other case") << params << "p_cdproduto" << true;
    // The list entry carries a leading colon and the name does not; they still match.
    QTest::newRow("with colon") << params << "P_CDNVPRODUTO" << true;
    QTest::newRow("absent") << params << "P_CDMARCA" << false;
    QTest::newRow("no parameters") << QStringList() << "P_CDPRODUTO" << false;
    // The whole name must match, not just its beginning.
    QTest::newRow("prefix only") << params << "P_CD" << false;
}

void TestRoutines::existParam()
{
    QFETCH(QStringList, params);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QCOMPARE(ExistParam(params, name), found);
}

void TestRoutines::ajustaInscricao_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<QString>("type");
    // The type follows from what is left without punctuation: 11 digits give F, 14 give J, 12 give
    // I, and anything else gives O.
    QTest::newRow("cpf masked") << "123.456.789-09"
                                << "12345678909"
                                << "F";
    QTest::newRow("cpf plain") << "12345678909"
                               << "12345678909"
                               << "F";
    QTest::newRow("cnpj masked") << "12.345.678/0001-95"
                                 << "12345678000195"
                                 << "J";
    QTest::newRow("cnpj plain with blanks") << " 12345678000195 "
                                            << "12345678000195"
                                            << "J";
    QTest::newRow("cei masked") << "12.345.67890/12"
                                << "123456789012"
                                << "I";
    QTest::newRow("cei plain") << "123456789012"
                               << "123456789012"
                               << "I";
    QTest::newRow("other length") << "1234-5"
                                  << "12345"
                                  << "O";
    // "AB1234567890" has twelve characters like a number of type I, but its letters make it O.
    QTest::newRow("letters kept") << "AB-1234567890"
                                  << "AB1234567890"
                                  << "O";
    QTest::newRow("empty") << ""
                           << ""
                           << "O";
}

void TestRoutines::ajustaInscricao()
{
    QFETCH(QString, number);
    QFETCH(QString, normalised);
    QFETCH(QString, type);
    // The call rewrites its argument in place, so the type is compared first and the changed
    // number after it.
    QCOMPARE(Ajusta_Inscricao(number), type);
    QCOMPARE(number, normalised);
}

void TestRoutines::pictPess_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mask");
    QTest::newRow("F") << "F"
                       << "999.999.999-99;0; ";
    QTest::newRow("J") << "J"
                       << "99.999.999/9999-99;0; ";
    QTest::newRow("I") << "I"
                       << "99.999.99999/99;0; ";
    QTest::newRow("O") << "O"
                       << "aaaaaaaaaaaaaaaaaaaa;0; ";
    // An empty or unknown type falls back to the mask of J.
    QTest::newRow("empty is J") << ""
                                << "99.999.999/9999-99;0; ";
    QTest::newRow("unknown is J") << "X"
                                  << "99.999.999/9999-99;0; ";
    QTest::newRow("lower case") << "f"
                                << "999.999.999-99;0; ";
}

void TestRoutines::pictPess()
{
    QFETCH(QString, type);
    QFETCH(QString, mask);
    QCOMPARE(PictPess(type), mask);
}

// The supplier list shows the stored number through the mask of its type: whatever
// Ajusta_Inscricao leaves must come back whole.
void TestRoutines::pictPessFormatsWhatAjustaInscricaoLeaves()
{
    const QStringList numbers{"123.456.789-09", "12.345.678/0001-95", "12.345.67890/12",
                              "AB-1234567890"};
    const QStringList shown{"123.456.789-09", "12.345.678/0001-95", "12.345.67890/12",
                            "AB1234567890"};
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QString number = numbers.at(i);
        // The inner call normalises the number while the mask is being chosen, so the lines below
        // already work on the bare number.
        const EditMask mask(PictPess(Ajusta_Inscricao(number)));
        // The mask of type O has more positions than the twelve characters here; the blanks left
        // over are trimmed before comparing.
        QCOMPARE(mask.formatText(number).trimmed(), shown.at(i));
        QCOMPARE(mask.storedText(mask.contentFromStored(number)), number);
    }
}

void TestRoutines::dbPict()
{
    // A full copy, because the steps below overwrite the configured picture that other code would
    // read.
    const HostConfig saved = hostConfig();
    QCOMPARE(DBPict(0), QStringLiteral("9.99.999;1;_"));
    QCOMPARE(DBPictObj(0).GetTtNiveis(), 3);

    // The picture is read anew on each call, so the change shows at once. Levels are the groups
    // between literals: 99, 99, 99 and 9999 make four.
    hostConfig().pictures[0] = QStringLiteral("99.99.99.9999;0;_");
    QCOMPARE(DBPictObj().GetTtNiveis(), 4);
    hostConfig().pictures[0] = QStringLiteral("99999;0;_");
    QCOMPARE(DBPictObj().GetTtNiveis(), 1);
    hostConfig().pictures[0] = QStringLiteral("\\A99-99;1;_"); // an escaped literal opens it
    QCOMPARE(DBPictObj().GetTtNiveis(), 2);

    // Each expected warning is used up by one message, and the test fails if it does not come.
    // Both lookups warn, so it is announced twice.
    QTest::ignoreMessage(QtWarningMsg, "host: no code picture of kind 5 is configured");
    QCOMPARE(DBPict(5), QString());
    QTest::ignoreMessage(QtWarningMsg, "host: no code picture of kind 5 is configured");
    QCOMPARE(DBPictObj(5).GetTtNiveis(), 0);
    hostConfig() = saved;
}

QTEST_MAIN(TestRoutines)
#include "tst_routines.moc"
