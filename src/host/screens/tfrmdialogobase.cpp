/*
 * Frames a dialog as a scrolling group beside a column of command buttons and steers its life from
 * creation to closing. The constructor only builds the frame; FormCreate waits for initialize(),
 * when the overrides of the finished screen can run. Each showing sizes the dialog, arms
 * m_closePending and calls FormActivate. Closing comes in through done() or hideEvent(), and both
 * go to runClose(), where the flag keeps a completed FormClose from running twice for one showing.
 */
#include "host/screens/tfrmdialogobase.h"

#include "host/base/abort.h"
#include "host/screens/helpwindow.h"
#include "host/widgets/focuscheck.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace host {

namespace {

// The scrolling frame of the screen's group: as large as the group wants where the display has
// the room, scrolling it on a small display instead of clipping it.
class GroupScroll : public QScrollArea
{
public:
    explicit GroupScroll(QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        // With a 16 pixel scroll bar the minimum is 96 by 64. So small a minimum lets the layout
        // shrink the frame well below the group's own size, which then scrolls.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return QSize(6 * bar, 4 * bar);
    }
};

} // namespace

TfrmDialogoBase::TfrmDialogoBase(const QString &groupName, CloseAction closeAction, QWidget *parent)
    : QDialog(parent), m_closeAction(closeAction)
{
    auto *scroll = new GroupScroll(this);
    m_group = new QGroupBox(scroll);
    m_group->setObjectName(groupName);
    scroll->setWidget(m_group);

    sbtConfirma = makeCommandButton(this, QStringLiteral("sbtConfirma"), tr("&Confirmar"),
                                    HostIcon::Confirmar);
    connect(sbtConfirma, &QToolButton::clicked, this,
            [this] { guarded([this] { sbtConfirmaClick(); }); });

    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblCodigo->setEnabled(false);

    m_panel = new QFrame(this);
    auto *panel = m_panel;
    panel->setFrameShape(QFrame::StyledPanel);
    m_buttons = new QVBoxLayout(panel);
    m_buttons->setContentsMargins(4, 4, 4, 4);
    m_buttons->addWidget(sbtConfirma);
    m_buttons->addStretch(1);
    m_buttons->addWidget(lblCodigo);

    auto *layout = new QGridLayout(this);
    layout->addWidget(scroll, 0, 0);
    layout->addWidget(panel, 0, 1);
    layout->setColumnStretch(0, 1);

    installHelpKey(this, [this] { return m_helpContext; });
}

int TfrmDialogoBase::panelInsertIndex() const
{
    // Counts back over the stretch and lblCodigo, which must stay the last two items. After the
    // constructor the panel holds three items, so the first added button goes to index 1, right
    // under sbtConfirma, and the next to index 2: buttons appear in the order they are added.
    return m_buttons->count() - 2;
}

QToolButton *TfrmDialogoBase::addPanelButton(const QString &name, const QString &text,
                                             HostIcon icon)
{
    QToolButton *button = makeCommandButton(this, name, text, icon);
    m_buttons->insertWidget(panelInsertIndex(), button);
    return button;
}

QToolButton *TfrmDialogoBase::addPanelButton(const QString &name, const QString &text,
                                             HostIcon icon, std::function<void()> onClick)
{
    QToolButton *button = addPanelButton(name, text, icon);
    connect(button, &QToolButton::clicked, this,
            [onClick = std::move(onClick)] { guarded(onClick); });
    return button;
}

void TfrmDialogoBase::addPanelSpacing(int size)
{
    m_buttons->insertSpacing(panelInsertIndex(), size);
}

void TfrmDialogoBase::initialize()
{
    if (m_created)
        return;
    // Set before the call, so an initialize() reached from within FormCreate does not start it
    // again.
    m_created = true;
    FormCreate();
}

QString TfrmDialogoBase::screenCode() const
{
    return lblCodigo->text();
}

void TfrmDialogoBase::setScreenCode(const QString &code)
{
    lblCodigo->setText(code);
}

void TfrmDialogoBase::FormCreate() {}

void TfrmDialogoBase::FormActivate() {}

void TfrmDialogoBase::FormClose(CloseAction &) {}

void TfrmDialogoBase::falha(QWidget *campo, const QString &chave)
{
    // The focus has to move first, because MensErro does not return.
    focusRefused(campo);
    MensErro(msgPadrao.Msg(chave));
}

void TfrmDialogoBase::sbtConfirmaClick()
{
    accept();
}

bool TfrmDialogoBase::runClose()
{
    if (!m_closePending)
        return true;
    // The handler gets a copy, so an action it chooses holds for this close only. When it fails or
    // answers None, m_closePending stays set and the next attempt asks again.
    CloseAction action = m_closeAction;
    if (!guarded([&] { FormClose(action); }) || action == CloseAction::None)
        return false;
    m_closePending = false;
    // Deletion waits for the event loop, since done() and hideEvent() still use the dialog after
    // this returns.
    if (action == CloseAction::Free)
        deleteLater();
    return true;
}

void TfrmDialogoBase::done(int result)
{
    if (!runClose())
        return;
    // Hiding the dialog here leads to hideEvent(), whose runClose() finds the flag cleared and
    // returns at once. QDialog's accept() and reject() also end in done(), so a refusal above
    // stops them too.
    QDialog::done(result);
}

void TfrmDialogoBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimizing, and is
    // not a new showing.
    if (event->spontaneous())
        return;
    // Never below the size hint (controls would clip their text), never past the display.
    const QSize room =
        screen() ? screen()->availableSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Goes before the size is computed, because moving the panel changes sizeHint().
    fitPanelToDisplay(room);
    // For example, a 640x480 dialog with a hint of 900x500 on an 800x600 display becomes 900x500,
    // then 800x500.
    QSize size = this->size().expandedTo(sizeHint()).boundedTo(room);
    if (size != this->size())
        resize(size);
    // Armed before FormActivate, so a close requested from that handler still runs FormClose.
    m_closePending = true;
    guarded([this] { FormActivate(); });
}

void TfrmDialogoBase::fitPanelToDisplay(const QSize &room)
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    // A panel already lying in a row is left as it is on later showings.
    if (!grid || m_buttons->direction() != QBoxLayout::TopToBottom ||
        sizeHint().width() <= room.width())
        return;
    const QMargins margins = grid->contentsMargins();
    const auto place = [&](bool under) {
        grid->removeWidget(m_panel);
        if (under)
            grid->addWidget(m_panel, grid->rowCount(), 0, 1, grid->columnCount());
        else
            grid->addWidget(m_panel, 0, 1);
        grid->setContentsMargins(under ? QMargins(2, 2, 2, 2) : margins);
        m_buttons->setDirection(under ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // In a row the commands show their icons, their names in the tooltips; Alt and the
        // letter still run them.
        for (QToolButton *button : m_panel->findChildren<QToolButton *>()) {
            button->setToolTip(QString(button->text()).remove(u'&'));
            button->setToolButtonStyle(under ? Qt::ToolButtonIconOnly
                                             : Qt::ToolButtonTextBesideIcon);
        }
        // Recomputes the layout now, so the minimum width compared below belongs to the new
        // arrangement.
        grid->activate();
    };
    place(true);
    // A group that does not fit even so scrolls beside the panel, as on a wider display.
    if (grid->minimumSize().width() > room.width())
        place(false);
}

void TfrmDialogoBase::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QWidget *focus = QApplication::focusWidget();
    // A multi-line control keeps Enter for its new lines.
    const bool multiLine =
        qobject_cast<const QTextEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus);
    QToolButton *command = defaultCommand();
    if (enter && event->modifiers() == Qt::NoModifier && !multiLine && command &&
        command->isVisible() && command->isEnabled()) {
        command->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmDialogoBase::hideEvent(QHideEvent *event)
{
    // Hidden without done() (by whoever ran it): the close handling still runs.
    if (!event->spontaneous())
        runClose();
    QDialog::hideEvent(event);
}

} // namespace host
