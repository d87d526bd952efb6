/*
 * Looks texts up by key and passes them to the prompter in the form that the message kind calls
 * for. ShowMsg gets its text from Msg, so a missing key still opens a box. The standard table is
 * built on first use and shared as a constant.
 */
#include "host/base/tmessages.h"

#include "host/base/prompter.h"

#include <QtDebug>

namespace host {

TMessages::TMessages(std::initializer_list<std::pair<QString, QString>> entries)
{
    for (const auto &[key, text] : entries)
        add(key, text);
}

void TMessages::add(const QString &key, const QString &text)
{
    // Inserting replaces the text of an existing key, so of two equal keys in an initializer list
    // the last wins.
    m_texts.insert(key, text);
}

QString TMessages::Msg(const QString &key) const
{
    const auto it = m_texts.constFind(key);
    // Testing the iterator instead of the text lets a key with an empty text count as found.
    if (it != m_texts.cend())
        return *it;
    qWarning("host: message key '%s' is not in the table", qPrintable(key));
    return u'[' + key + u']';
}

int TMessages::ShowMsg(const QString &key, MessageKind kind) const
{
    const QString text = Msg(key);
    switch (kind) {
    case MessageKind::Confirmation:
        return prompter().confirmation(text);
    case MessageKind::DestructiveConfirmation:
        return prompter().confirmation(text, Preset::No);
    case MessageKind::Error:
        prompter().error(text);
        return mrOk;
    case MessageKind::Information:
        break;
    }
    prompter().information(text);
    return mrOk;
}

const TMessages &msgMensagensPadroes()
{
    static const TMessages table{
        {QStringLiteral("Canc"), QStringLiteral("Deseja cancelar as alterações?")},
        {QStringLiteral("Excl"), QStringLiteral("Confirma exclusão?")},
        {QStringLiteral("Fechar_Alt"),
         QStringLiteral("Há alterações não confirmadas. Deseja descartá-las e fechar a tela?")},
        {QStringLiteral("Sem_Registro"), QStringLiteral("Não há registro selecionado.")},
    };
    return table;
}

} // namespace host
