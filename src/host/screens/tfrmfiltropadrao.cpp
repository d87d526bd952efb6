/*
 * Adds to the dialog base a way to keep a filter's criteria between uses. Saving walks the named
 * controls of the group and writes each state under the control's object name, then writes the
 * option list beside them; loading walks the same controls and reads back what it finds. Both go
 * through the group given by settingsGroup(), so the object names of the screen and its controls
 * are the storage format: renaming one leaves its saved value behind.
 */
#include "host/screens/tfrmfiltropadrao.h"

#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/maskedit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>

namespace host {

namespace {

// Under the screen's group, Controles holds the control states and Opcoes the option list, so a
// control and an option may share a name. Salvo marks that a save took place.
const QString controlsKey = QStringLiteral("Controles");
const QString optionsKey = QStringLiteral("Opcoes");
const QString savedKey = QStringLiteral("Salvo");

} // namespace

TfrmFiltroPadrao::TfrmFiltroPadrao(QWidget *parent)
    : TfrmDialogoBase(QStringLiteral("grbFiltroPadrao"), CloseAction::Hide, parent),
      grbFiltroPadrao(group())
{
    setObjectName(QStringLiteral("frmFiltroPadrao"));
    sbtCancela = addPanelButton(QStringLiteral("sbtCancela"), tr("C&ancelar"), HostIcon::Cancelar);
    addPanelSpacing(12);
    btfSaveOpc =
        addPanelButton(QStringLiteral("btfSaveOpc"), tr("&Salvar opções"), HostIcon::Salvar);
    btfLoadOpc =
        addPanelButton(QStringLiteral("btfLoadOpc"), tr("Ca&rregar opções"), HostIcon::Carregar);
    // Needs no guarded wrapper of its own: reject() reaches done(), and runClose() already guards
    // FormClose.
    connect(sbtCancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(btfSaveOpc, &QToolButton::clicked, this,
            [this] { guarded([this] { btfSaveOpcClick(); }); });
    connect(btfLoadOpc, &QToolButton::clicked, this,
            [this] { guarded([this] { btfLoadOpcClick(); }); });
}

QString TfrmFiltroPadrao::settingsGroup() const
{
    // A screen that keeps the constructor's object name stores under Filtros/frmFiltroPadrao, and
    // so shares its options with any other that keeps it.
    const QString name =
        objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
    return QStringLiteral("Filtros/") + name;
}

void TfrmFiltroPadrao::saveControls() const
{
    QSettings settings;
    settings.beginGroup(settingsGroup());
    // Empties the whole group first, so entries of controls or options that no longer exist do not
    // come back on a load.
    settings.remove(QString());
    settings.setValue(savedKey, true);
    settings.beginGroup(controlsKey);
    for (const QWidget *w : grbFiltroPadrao->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"))
            continue;
        // The first matching type decides, so the date and mask fields are tested ahead of the
        // general QLineEdit. loadControls() has to read each type the way it is written here.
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
            // The position is saved, not the text: inserting an item at the top of the list shifts
            // what a saved index selects.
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
    // Leaves before any control or option is touched, so a filter without saved options keeps its
    // current state.
    if (!settings.value(savedKey).toBool())
        return false;
    settings.beginGroup(controlsKey);
    // Check boxes and fields first; radios last, each checked one unchecking its neighbours.
    QList<QRadioButton *> radios;
    for (QWidget *w : grbFiltroPadrao->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        // A control added since the last save has no entry and keeps its present value.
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
        // Only the checked radio is set. In an exclusive group Qt clears the others itself and
        // does not let the checked one be simply unchecked.
        if (settings.value(radio->objectName()).toBool())
            radio->setChecked(true);
    }
    settings.endGroup();
    // The loaded list replaces the current one instead of merging into it.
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

} // namespace host
