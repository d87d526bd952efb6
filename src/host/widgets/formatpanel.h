#pragma once

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace host {

// The formatting toolbar of a rich-text editor: cut, copy, paste, undo, font, size, bold,
// italic, underline, the three alignments, numbering (a bulleted list) and colours, in that
// order. The tools act on the editor's selection (or on what is typed next, with none), and
// their state follows the cursor: bold shows pressed inside bold text, the font and size boxes
// show the format at the cursor. Nothing changes a read-only editor.
class TFormatPanel : public QWidget
{
    Q_OBJECT

public:
    enum Tool
    {
        Cut,
        Copy,
        Paste,
        Undo,
        Font,
        Size,
        Bold,
        Italic,
        Underline,
        AlignLeft,
        AlignCenter,
        AlignRight,
        Numbering,
        Colors,
    };
    Q_ENUM(Tool)
    static constexpr int toolCount = Colors + 1;

    explicit TFormatPanel(QWidget *parent = nullptr);
    ~TFormatPanel() override;

    // Binds the toolbar to its editor (nullptr unbinds it).
    void setEditor(QTextEdit *editor);
    QTextEdit *editor() const;

    // Switches every tool on or off at once; on, each tool is still enabled only where it can act
    // (cut and copy need a selection, undo something to undo).
    void setButtonsEnabled(bool enabled);
    bool buttonsEnabled() const { return m_buttonsEnabled; }

    // The widget of a tool: a tool button, or the font and size boxes.
    QWidget *tool(Tool tool) const;
    // The tool's hint, as its tooltip shows it.
    static QString hint(Tool tool);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolButton *addButton(Tool tool, bool checkable);
    QToolButton *button(Tool tool) const;
    void buildIcons();
    bool editable() const;
    void applyCharFormat(const QTextCharFormat &format);
    void applyFontSize(const QString &text);
    void toggleNumbering();
    void chooseColor();
    void updateEnabled();
    void updateCharFormat();
    void updateBlockFormat();
    void updateColorIcon(const QColor &color);

    QPointer<QTextEdit> m_editor;
    QList<QMetaObject::Connection> m_connections;
    bool m_buttonsEnabled = true;
    QWidget *m_tools[toolCount] = {};
    QFontComboBox *m_font = nullptr;
    QComboBox *m_size = nullptr;
    QButtonGroup *m_alignment = nullptr;
    QColor m_color;
    QString m_shownFamily;
};

} // namespace host
