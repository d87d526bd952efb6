/*
 * Builds a dialog around a group of criteria and stores the state of that group's named controls,
 * together with a string map, in QSettings so that it can be put back later. Button clicks reach
 * the virtual handlers through guarded, so a screen's overrides are the ones that run. A showing
 * marks the closing as pending; done() and hideEvent() both go through runClose(), which clears
 * that mark, so the hide that done() causes does not run FormClose() a second time.
 */
#include "host/tfrmfiltropadrao.h"

#include "host/abort.h"
#include "host/dateeditplus.h"
#include "host/hosticons.h"
#include "host/maskedit.h"
#include "host/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace host {

namespace {

const QString controlsKey = QStringLiteral("Controles");
const QString optionsKey = QStringLiteral("Opcoes");
const QString savedKey = QStringLiteral("Salvo");

} // namespace

TfrmFiltroPadrao::TfrmFiltroPadrao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFiltroPadrao"));
    grbFiltroPadrao = new QGroupBox(this);
    grbFiltroPadrao->setObjectName(QStringLiteral("grbFiltroPadrao"));

    sbtConfirma = makeCommandButton(this, QStringLiteral("sbtConfirma"), tr("&Confirmar"),
                                    HostIcon::Confirmar);
    sbtCancela =
        makeCommandButton(this, QStringLiteral("sbtCancela"), tr("C&ancelar"), HostIcon::Cancelar);
    btfSaveOpc = makeCommandButton(this, QStringLiteral("btfSaveOpc"), tr("&Salvar opções"),
                                   HostIcon::Salvar);
    btfLoadOpc = makeCommandButton(this, QStringLiteral("btfLoadOpc"), tr("Ca&rregar opções"),
                                   HostIcon::Carregar);
    connect(sbtConfirma, &QToolButton::clicked, this,
            [this] { guarded([this] { sbtConfirmaClick(); }); });
    connect(sbtCancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(btfSaveOpc, &QToolButton::clicked, this,
            [this] { guarded([this] { btfSaveOpcClick(); }); });
    connect(btfLoadOpc, &QToolButton::clicked, this,
            [this] { guarded([this] { btfLoadOpcClick(); }); });

    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblCodigo->setEnabled(false);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    m_buttons = new QVBoxLayout(panel);
    m_buttons->setContentsMargins(4, 4, 4, 4);
    m_buttons->addWidget(sbtConfirma);
    m_buttons->addWidget(sbtCancela);
    m_buttons->addSpacing(12);
    m_buttons->addWidget(btfSaveOpc);
    m_buttons->addWidget(btfLoadOpc);
    // The stretch pins the code label to the bottom. A widget appended to this layout later lands
    // below that label, so a button meant to sit higher has to be inserted by index.
    m_buttons->addStretch(1);
    m_buttons->addWidget(lblCodigo);

    auto *layout = new QGridLayout(this);
    layout->addWidget(grbFiltroPadrao, 0, 0);
    layout->addWidget(panel, 0, 1);
    layout->setColumnStretch(0, 1);
}

void TfrmFiltroPadrao::initialize()
{
    if (m_created)
        return;
    // Set before the call, so FormCreate() is not run again by a nested initialize() or after it
    // has thrown.
    m_created = true;
    FormCreate();
}

QString TfrmFiltroPadrao::screenCode() const
{
    return lblCodigo->text();
}

void TfrmFiltroPadrao::setScreenCode(const QString &code)
{
    lblCodigo->setText(code);
}

QString TfrmFiltroPadrao::settingsGroup() const
{
    // The constructor names the object, so the class name serves only once that name is cleared.
    // The base's own name gives Filtros/frmFiltroPadrao; screens that keep it share those entries,
    // and renaming a screen leaves its saved ones behind.
    const QString name =
        objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
    return QStringLiteral("Filtros/") + name;
}

void TfrmFiltroPadrao::FormCreate() {}

void TfrmFiltroPadrao::FormActivate() {}

void TfrmFiltroPadrao::FormClose(CloseAction &) {}

void TfrmFiltroPadrao::sbtConfirmaClick()
{
    accept();
}

void TfrmFiltroPadrao::saveControls() const
{
    QSettings settings;
    settings.beginGroup(settingsGroup());
    // Empties the screen's group first, so entries of controls or options that are gone do not
    // survive a new save.
    settings.remove(QString());
    settings.setValue(savedKey, true);
    settings.beginGroup(controlsKey);
    for (const QWidget *w : grbFiltroPadrao->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        // An unnamed widget has no key to be stored under, and the qt_ prefix marks children that
        // Qt creates inside its own widgets.
        if (name.isEmpty() || name.startsWith(u"qt_"))
            continue;
        // The first cast that matches decides, so a type has to be tested ahead of any base class
        // it derives from. Buttons that cannot be checked store nothing.
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (button->isCheckable())
                settings.setValue(name, button->isChecked());
        } else if (const auto *date = qobject_cast<const TDateEditPlus *>(w)) {
            settings.setValue(name, date->GetDate());
        } else if (const auto *masked = qobject_cast<const MaskEdit *>(w)) {
            settings.setValue(name, masked->text());
        } else if (const auto *line = qobject_cast<const QLineEdit *>(w)) {
            settings.setValue(name, line->text());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            // Saved by position, so if the items are later reordered the same number picks another
            // one.
            settings.setValue(name, combo->currentIndex());
        }
    }
    settings.endGroup();
    settings.beginGroup(optionsKey);
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

bool TfrmFiltroPadrao::loadControls()
{
    QSettings settings;
    settings.beginGroup(settingsGroup());
    // Leaves before any control or option is touched, so a load without saved data keeps the
    // dialog as it was.
    if (!settings.value(savedKey).toBool())
        return false;
    settings.beginGroup(controlsKey);
    // Check boxes and fields first; radios last, each checked one unchecking its neighbours.
    QList<QRadioButton *> radios;
    for (QWidget *w : grbFiltroPadrao->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || !settings.contains(name))
            continue;
        const QVariant value = settings.value(name);
        if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            radios.append(radio);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->isCheckable())
                button->setChecked(value.toBool());
        } else if (auto *date = qobject_cast<TDateEditPlus *>(w)) {
            date->SetDate(value.toDouble());
        } else if (auto *masked = qobject_cast<MaskEdit *>(w)) {
            masked->setText(value.toString());
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            line->setText(value.toString());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            combo->setCurrentIndex(value.toInt());
        }
    }
    for (QRadioButton *radio : std::as_const(radios)) {
        // Reads through the controls' group, which must still be open here. With A saved as false
        // and B as true, A is passed over and checking B clears A when they are exclusive
        // siblings; Qt would ignore an attempt to uncheck A directly.
        if (settings.value(radio->objectName()).toBool())
            radio->setChecked(true);
    }
    settings.endGroup();
    // The loaded entries replace the map instead of merging with it.
    m_options.clear();
    settings.beginGroup(optionsKey);
    for (const QString &key : settings.childKeys())
        m_options.insert(key, settings.value(key).toString());
    return true;
}

void TfrmFiltroPadrao::btfSaveOpcClick()
{
    saveControls();
    prompter().information(tr("Opções do filtro salvas."));
}

void TfrmFiltroPadrao::btfLoadOpcClick()
{
    if (!loadControls()) {
        // Nothing to load: the screen's own loading after the base's must not run either.
        prompter().information(tr("Não há opções salvas para este filtro."));
        SilentAbort();
    }
}

bool TfrmFiltroPadrao::runClose()
{
    if (!m_closePending)
        return true;
    CloseAction action = CloseAction::Hide;
    // A false from guarded or an action of None leaves the closing pending, so the next attempt
    // asks FormClose() again.
    if (!guarded([&] { FormClose(action); }) || action == CloseAction::None)
        return false;
    m_closePending = false;
    if (action == CloseAction::Free)
        deleteLater();
    return true;
}

void TfrmFiltroPadrao::done(int result)
{
    // accept() and reject() both end in done(), so returning here keeps the dialog open and its
    // result unset.
    if (!runClose())
        return;
    QDialog::done(result);
}

void TfrmFiltroPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_closePending = true;
    guarded([this] { FormActivate(); });
}

// The result of runClose() is dropped because the hiding is already under way and cannot be
// refused at this point.
void TfrmFiltroPadrao::hideEvent(QHideEvent *event)
{
    // Hidden without done() (by whoever ran it): the close handling still runs.
    if (!event->spontaneous())
        runClose();
    QDialog::hideEvent(event);
}

} // namespace host
