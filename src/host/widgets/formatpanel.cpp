/*
 * Wires a row of tool widgets to one QTextEdit in both directions. A click or a pick in a box
 * builds a small change and applies it to the editor, provided `editable()` agrees; the editor's
 * signals then bring the tools back in line through `updateCharFormat`, `updateBlockFormat` and
 * `updateEnabled`. The tools' look is read back from the editor, not kept separately, so a refused
 * change is undone on screen by the same refresh. Widgets are found through `m_tools`, indexed by
 * the `Tool` value, which must be filled before icons are built or the tools are enabled.
 */
#include "host/widgets/formatpanel.h"

#include "host/base/prompter.h"
#include "host/widgets/formatpanelicons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaEnum>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

namespace host {

namespace {

// Limits both what the size box lets the user type and what `applyFontSize` accepts.
constexpr int kMaxPointSize = 999;

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The point size a format shows: its own, its pixel size as points, or the fallback's.
qreal pointSizeOf(const QTextCharFormat &format, const QFont &fallback)
{
    // A size set in points wins over one set in pixels; zero or less counts as not set.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    // Pixels are converted at 96 to the inch: 16 pixels show as 12 points, 15 pixels as 11.25.
    if (format.hasProperty(QTextFormat::FontPixelSize))
        return format.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
    // A QFont whose size was set in pixels reports a point size of -1, so the last line converts
    // its pixel size instead.
    if (fallback.pointSizeF() > 0)
        return fallback.pointSizeF();
    return fallback.pixelSize() * 72.0 / 96.0;
}

} // namespace

// Builds the tools in display order, then connects them. `addButton` appends to the layout, so the
// order of the calls is the order on screen, and the layout must exist before the first of them.
TFormatPanel::TFormatPanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);

    addButton(Cut, false);
    addButton(Copy, false);
    addButton(Paste, false);
    addButton(Undo, false);
    layout->addWidget(separator(this));

    m_font = new QFontComboBox(this);
    m_font->setToolTip(hint(Font));
    m_font->setObjectName(QStringLiteral("fontBox"));
    m_font->setMaximumWidth(200);
    m_tools[Font] = m_font;
    layout->addWidget(m_font);

    m_size = new QComboBox(this);
    m_size->setEditable(true);
    m_size->setToolTip(hint(Size));
    m_size->setObjectName(QStringLiteral("sizeBox"));
    // Return on a typed size would otherwise add it to the list.
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->lineEdit()->setValidator(new QIntValidator(1, kMaxPointSize, m_size));
    for (int size : QFontDatabase::standardSizes())
        m_size->addItem(QString::number(size));
    m_size->setMinimumContentsLength(3);
    m_tools[Size] = m_size;
    layout->addWidget(m_size);
    layout->addWidget(separator(this));

    addButton(Bold, true);
    addButton(Italic, true);
    addButton(Underline, true);
    layout->addWidget(separator(this));

    // The buttons' ids in the group are their `Tool` values: `idClicked` hands one back below, and
    // `updateBlockFormat` finds the button to press by the same number.
    m_alignment = new QButtonGroup(this);
    m_alignment->setExclusive(true);
    m_alignment->addButton(addButton(AlignLeft, true), AlignLeft);
    m_alignment->addButton(addButton(AlignCenter, true), AlignCenter);
    m_alignment->addButton(addButton(AlignRight, true), AlignRight);
    layout->addWidget(separator(this));

    addButton(Numbering, true);
    addButton(Colors, false);
    layout->addStretch(1);
    // Needs the buttons in `m_tools`, so it comes after the last `addButton`.
    buildIcons();

    connect(button(Cut), &QToolButton::clicked, this, [this] {
        if (editable())
            m_editor->cut();
    });
    // Copying changes nothing in the text, so it asks only for an editor and also works on a
    // read-only one.
    connect(button(Copy), &QToolButton::clicked, this, [this] {
        if (m_editor)
            m_editor->copy();
    });
    connect(button(Paste), &QToolButton::clicked, this, [this] {
        if (editable())
            m_editor->paste();
    });
    connect(button(Undo), &QToolButton::clicked, this, [this] {
        if (editable())
            m_editor->undo();
    });
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        applyCharFormat(format);
    });
    // A size of the list arrives as the box's activation (on Return too); one it lacks only as
    // the Return of its line.
    connect(m_size, &QComboBox::textActivated, this, &TFormatPanel::applyFontSize);
    connect(m_size->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_size->findText(m_size->currentText()) < 0)
            applyFontSize(m_size->currentText());
    });
    // `clicked` comes from a press or from `click()`, not from `setChecked`. With `toggled`,
    // merely moving the cursor into bold text would format it again.
    connect(button(Bold), &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        applyCharFormat(format);
    });
    connect(button(Italic), &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        applyCharFormat(format);
    });
    connect(button(Underline), &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        applyCharFormat(format);
    });
    connect(m_alignment, &QButtonGroup::idClicked, this, [this](int id) {
        if (!editable())
            return;
        m_editor->setAlignment(id == AlignCenter  ? Qt::AlignHCenter
                               : id == AlignRight ? Qt::AlignRight
                                                  : Qt::AlignLeft);
        m_editor->setFocus();
        updateBlockFormat();
    });
    connect(button(Numbering), &QToolButton::clicked, this, &TFormatPanel::toggleNumbering);
    connect(button(Colors), &QToolButton::clicked, this, &TFormatPanel::chooseColor);
    // What can be pasted depends on the clipboard, which other programs change as well.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TFormatPanel::updateEnabled);
    // No editor is bound yet, so the tools start disabled.
    updateEnabled();
}

TFormatPanel::~TFormatPanel()
{
    // Disconnects the editor and takes the event filter off while the members and tool widgets
    // still exist; the editor may outlive the toolbar.
    setEditor(nullptr);
}

QString TFormatPanel::hint(Tool tool)
{
    switch (tool) {
    case Cut:
        return QStringLiteral("Recortar");
    case Copy:
        return QStringLiteral("Copiar");
    case Paste:
        return QStringLiteral("Colar");
    case Undo:
        return QStringLiteral("Voltar");
    case Font:
        return QStringLiteral("Fonte");
    case Size:
        return QStringLiteral("Tamanho");
    case Bold:
        return QStringLiteral("Negrito");
    case Italic:
        return QStringLiteral("Itálico");
    case Underline:
        return QStringLiteral("Sublinhado");
    case AlignLeft:
        return QStringLiteral("Alinhar à esquerda");
    case AlignCenter:
        return QStringLiteral("Alinhar centralizado");
    case AlignRight:
        return QStringLiteral("Alinhar à direita");
    case Numbering:
        return QStringLiteral("Numerador");
    case Colors:
        return QStringLiteral("Cores");
    }
    return QString();
}

QWidget *TFormatPanel::tool(Tool tool) const
{
    return m_tools[tool];
}

// The cast is unchecked: the font and size entries are not tool buttons and must be fetched
// through `tool` or their own members.
QToolButton *TFormatPanel::button(Tool tool) const
{
    return static_cast<QToolButton *>(m_tools[tool]);
}

// Creates a button, records it in `m_tools` and appends it to the layout. The constructor also
// puts the returned alignment buttons into their group.
QToolButton *TFormatPanel::addButton(Tool tool, bool checkable)
{
    auto *button = new QToolButton(this);
    button->setToolTip(hint(tool));
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    // The editor keeps the focus, so its selection stays in view while the tools act on it.
    button->setFocusPolicy(Qt::NoFocus);
    // The object name is the enumerator's own spelling, such as "AlignLeft", so renaming an
    // enumerator renames the widget.
    button->setObjectName(QString::fromLatin1(QMetaEnum::fromType<Tool>().valueToKey(tool)));
    m_tools[tool] = button;
    layout()->addWidget(button);
    return button;
}

// Paints the pictures in the palette's button text colour; `changeEvent` calls it again when that
// colour may have changed.
void TFormatPanel::buildIcons()
{
    const QColor ink = palette().color(QPalette::ButtonText);
    for (int tool = 0; tool < toolCount; ++tool) {
        const QIcon icon = formatPanelIcon(Tool(tool), ink);
        // The null check also keeps `button()` away from the font and size boxes, for which no
        // icon is returned.
        if (!icon.isNull())
            button(Tool(tool))->setIcon(icon);
    }
    updateColorIcon(m_color.isValid() ? m_color : ink);
}

// Lets go of the old editor before taking the new one, then refreshes the tools. The editor is not
// owned, and binding the same one again does nothing.
void TFormatPanel::setEditor(QTextEdit *editor)
{
    if (editor == m_editor)
        return;
    // Without this the former editor would go on triggering refreshes after the toolbar has moved
    // to another.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_editor)
        m_editor->removeEventFilter(this);
    m_editor = editor;
    if (editor) {
        editor->installEventFilter(this);
        // Text changes need this as well as cursor moves: a paragraph can become a list item, or
        // the undo stack can fill, while the cursor stays where it is.
        const auto refresh = [this] {
            updateBlockFormat();
            updateEnabled();
        };
        m_connections << connect(editor, &QTextEdit::currentCharFormatChanged, this,
                                 &TFormatPanel::updateCharFormat)
                      << connect(editor, &QTextEdit::cursorPositionChanged, this, refresh)
                      << connect(editor, &QTextEdit::selectionChanged, this,
                                 &TFormatPanel::updateEnabled)
                      << connect(editor, &QTextEdit::undoAvailable, this,
                                 &TFormatPanel::updateEnabled)
                      << connect(editor, &QTextEdit::textChanged, this, refresh)
                      << connect(editor, &QObject::destroyed, this, [this] {
                             // With no editor left, the updates below fall back to the toolbar's
                             // own font, release the numbering button and disable the tools.
                             m_editor = nullptr;
                             m_connections.clear();
                             updateCharFormat();
                             updateBlockFormat();
                             updateEnabled();
                         });
    }
    // Shows the new editor's state at once, without waiting for its first signal.
    updateCharFormat();
    updateBlockFormat();
    updateEnabled();
}

QTextEdit *TFormatPanel::editor() const
{
    return m_editor;
}

void TFormatPanel::setButtonsEnabled(bool enabled)
{
    // `editable()` reads this flag too, so switching the tools off also stops the changes they
    // would make.
    m_buttonsEnabled = enabled;
    updateEnabled();
}

bool TFormatPanel::eventFilter(QObject *watched, QEvent *event)
{
    // QTextEdit announces a change of its read-only state by this event and has no signal for it.
    if (watched == m_editor && event->type() == QEvent::ReadOnlyChange)
        updateEnabled();
    // Ctrl+B, Ctrl+I and Ctrl+U in the editor press the tool, as a click would.
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // `Cut` stands for "none of these keys" here; no shortcut is mapped to it.
        const Tool tool = key->key() == Qt::Key_B   ? Bold
                          : key->key() == Qt::Key_I ? Italic
                          : key->key() == Qt::Key_U ? Underline
                                                    : Cut;
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+B goes on to the editor.
        if (tool != Cut && key->modifiers() == Qt::ControlModifier) {
            // `click()` flips the button and emits `clicked` with the new state, so the key runs
            // the same handler as the mouse.
            if (QToolButton *b = button(tool); b->isEnabled())
                b->click();
            // The key is consumed even when the tool is disabled, so the editor doesn't act on it
            // either.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormatPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        buildIcons();
    QWidget::changeEvent(event);
}

// The common condition for changing the text: tools switched on, an editor bound, and that editor
// not read-only.
bool TFormatPanel::editable() const
{
    return m_buttonsEnabled && m_editor && !m_editor->isReadOnly();
}

// The one way by which font, size, bold, italic, underline and colour reach the text. The format
// should carry only the property to change: merging leaves the others alone, so making a selection
// bold keeps the italic words in it italic.
void TFormatPanel::applyCharFormat(const QTextCharFormat &format)
{
    if (!editable()) {
        // The button or box may already show the refused choice, so it is set back to what the
        // text has.
        updateCharFormat();
        return;
    }
    m_editor->mergeCurrentCharFormat(format);
    // The font and size boxes take the focus when used; this returns it to the text so typing can
    // go on.
    m_editor->setFocus();
    updateCharFormat();
}

void TFormatPanel::applyFontSize(const QString &text)
{
    bool ok = false;
    const double size = text.toDouble(&ok);
    // "12" passes; "0", "1000" and text that is no number are refused.
    if (!ok || size <= 0 || size > kMaxPointSize) {
        updateCharFormat(); // back to the size in use
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(size);
    applyCharFormat(format);
}

// Numbering makes the selected paragraphs a bulleted list, or plain paragraphs again when the
// one at the cursor already is a list item.
void TFormatPanel::toggleNumbering()
{
    // The click has already flipped the button, so it must be put back when nothing is changed.
    if (!editable()) {
        updateBlockFormat();
        return;
    }
    QTextCursor cursor = m_editor->textCursor();
    // Groups the changes to several paragraphs into one undo step.
    cursor.beginEditBlock();
    if (cursor.currentList()) {
        const QTextBlock last = m_editor->document()->findBlock(cursor.selectionEnd());
        // Walks the paragraphs from the start of the selection to its end, both included; with no
        // selection that is the cursor's paragraph alone.
        for (QTextBlock block = m_editor->document()->findBlock(cursor.selectionStart());
             block.isValid(); block = block.next()) {
            if (block.textList()) { // out of the list, without the list's indent
                // Starting from the block's own format keeps its alignment and other properties;
                // an object index of -1 cuts its tie to the list.
                QTextBlockFormat format = block.blockFormat();
                format.setObjectIndex(-1);
                QTextCursor(block).setBlockFormat(format);
            }
            if (block == last)
                break;
        }
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        format.setIndent(1);
        // One new list takes in the selected paragraphs, or the current one when nothing is
        // selected.
        cursor.createList(format);
    }
    cursor.endEditBlock();
    m_editor->setFocus();
    updateBlockFormat();
}

void TFormatPanel::chooseColor()
{
    if (!editable())
        return;
    // `m_color` is invalid where the text has no colour of its own; the dialog then opens on the
    // editor's normal text colour.
    const QColor current = m_color.isValid() ? m_color : m_editor->palette().color(QPalette::Text);
    QColorDialog dialog(current, this);
    dialog.setWindowTitle(hint(Colors));
    if (prompter().runModal(&dialog) != QDialog::Accepted || !dialog.currentColor().isValid())
        return;
    QTextCharFormat format;
    format.setForeground(dialog.currentColor());
    // Checks `editable()` again, which matters because the editor may have changed while the
    // dialog was open.
    applyCharFormat(format);
}

// Recomputes the enabled state from scratch, so it can be called after any change and in any
// order.
void TFormatPanel::updateEnabled()
{
    const bool on = m_buttonsEnabled && m_editor;
    const bool canEdit = editable();
    const bool selection = on && m_editor->textCursor().hasSelection();
    m_tools[Cut]->setEnabled(canEdit && selection);
    m_tools[Copy]->setEnabled(selection);
    m_tools[Paste]->setEnabled(canEdit && m_editor->canPaste());
    m_tools[Undo]->setEnabled(canEdit && m_editor->document()->isUndoAvailable());
    // Relies on the enum's order: the four tools with conditions of their own come before `Font`,
    // and the rest need only an editable text.
    for (int tool = Font; tool < toolCount; ++tool)
        m_tools[tool]->setEnabled(canEdit);
}

void TFormatPanel::updateCharFormat()
{
    const QTextCharFormat format = m_editor ? m_editor->currentCharFormat() : QTextCharFormat();
    // A character format holds only what was set explicitly; the document's default font supplies
    // the rest.
    const QFont base = m_editor ? m_editor->document()->defaultFont() : font();

    // Semi-bold and heavier count as bold; medium weight leaves the button released.
    button(Bold)->setChecked(
        (format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : base.weight()) >=
        QFont::DemiBold);
    button(Italic)->setChecked(format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic()
                                                                           : base.italic());
    button(Underline)->setChecked(format.fontUnderline());

    QString family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = base.family();
    if (family != m_shownFamily) { // the font box rebuilds its list on every change
        // Without the blocker `setCurrentFont` would emit `currentFontChanged`, and moving the
        // cursor would apply the font to the text.
        const QSignalBlocker blocker(m_font);
        m_font->setCurrentFont(QFont(family));
        if (m_font->currentText() != family)
            m_font->setEditText(family); // a font this machine lacks still shows its name
        m_shownFamily = family;
    }
    {
        const QSignalBlocker blocker(m_size);
        m_size->setEditText(QString::number(pointSizeOf(format, base)));
    }
    const QBrush foreground = format.foreground();
    // An invalid colour means "none set", which the icon and the colour dialog each replace with a
    // default.
    m_color = foreground.style() != Qt::NoBrush ? foreground.color() : QColor();
    updateColorIcon(m_color.isValid() ? m_color : palette().color(QPalette::ButtonText));
}

void TFormatPanel::updateBlockFormat()
{
    if (!m_editor) {
        // The alignment buttons stay as they are, since an exclusive group keeps one of them
        // pressed.
        button(Numbering)->setChecked(false);
        return;
    }
    const QTextCursor cursor = m_editor->textCursor();
    const Qt::Alignment align = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    // Justified text matches neither test and shows as left-aligned.
    const int id = align & Qt::AlignHCenter                       ? AlignCenter
                   : align & (Qt::AlignRight | Qt::AlignTrailing) ? AlignRight
                                                                  : AlignLeft;
    // The exclusive group releases the button pressed before.
    m_alignment->button(id)->setChecked(true);
    button(Numbering)->setChecked(cursor.currentList() != nullptr);
}

void TFormatPanel::updateColorIcon(const QColor &color)
{
    button(Colors)->setIcon(colorToolIcon(palette().color(QPalette::ButtonText), color));
}

} // namespace host
