/*
 * Moves a dataset to the first record whose chosen column matches a typed text. The constructor
 * builds the form and fills the column box from the dataset's fields. find() turns the chosen
 * entry back into a field and leaves the matching and the move to locatePrefix. The dialog accepts
 * only after a hit, so an accepted result means that the dataset already stands on the record.
 */
#include "host/pickers/locatedialog.h"

#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/dataset/dataset.h"
#include "host/dataset/field.h"
#include "host/pickers/searchdialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {

LocateDialog::LocateDialog(DataSet *dataSet, QWidget *parent) : QDialog(parent), m_dataSet(dataSet)
{
    setWindowTitle(tr("Procurar"));
    setObjectName(QStringLiteral("frmProcura"));

    m_column = new QComboBox(this);
    m_text = new QLineEdit(this);
    for (int i = 0; dataSet && i < dataSet->fieldCount(); ++i) {
        const Field *f = dataSet->field(i);
        // Each entry shows the label but carries the field name as its data, which is what find()
        // looks up. Hidden and blob fields are not offered.
        if (f->isVisible() && f->dataType() != wire::FieldType::Blob)
            m_column->addItem(f->displayLabel(), f->fieldName());
    }
    auto *group = new QGroupBox(tr("Procurar registro"), this);
    auto *form = new QFormLayout(group);
    form->addRow(tr("&Campo:"), m_column);
    form->addRow(tr("&Texto:"), m_text);

    m_find = new QPushButton(tr("&Procurar"), this);
    m_cancel = new QPushButton(tr("C&ancelar"), this);
    m_find->setDefault(true);
    connect(m_find, &QPushButton::clicked, this, [this] { guarded([this] { find(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1);
}

void LocateDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The text is what the clerk types first; the field stays as chosen last.
    m_text->setFocus(Qt::OtherFocusReason);
}

void LocateDialog::find()
{
    // Without a dataset the field stays null, and locatePrefix answers false for that as it does
    // for a text not found.
    const Field *field =
        m_dataSet ? m_dataSet->FindField(m_column->currentData().toString()) : nullptr;
    // A blank text must not reach locatePrefix: every value begins with the empty text, so the
    // first record would count as found.
    if (m_text->text().trimmed().isEmpty()) {
        m_text->setFocus();
        MensErro(tr("Informe o texto a procurar."));
    }
    if (!locatePrefix(m_dataSet, field, m_text->text())) {
        prompter().information(tr("Nenhum registro encontrado."));
        m_text->setFocus();
        // The failed text is left selected so that the next typing replaces it.
        m_text->selectAll();
        return;
    }
    accept();
}

} // namespace host
