#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QPointer>
#include <QString>

class ProviderContainer;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QuibButton;

/// "Section": one section of a draft, its heading and its Markdown text with a live word
/// count, saved or removed here. Leaving with unsaved edits asks first.
class SectionEditorScreen : public PageScaffold
{
    Q_OBJECT

public:
    SectionEditorScreen(qint64 sectionId, bool canEdit, QWidget *parent = nullptr);
    ~SectionEditorScreen() override;

    /// Runs of characters that are not white space.
    [[nodiscard]] static int wordCount(const QString &text);

    [[nodiscard]] qint64 sectionId() const { return m_sectionId; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isChanged() const { return m_changed; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    /// The load's failure; empty unless it failed.
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] QLineEdit *headingInput() const { return m_heading; }
    [[nodiscard]] QPlainTextEdit *textInput() const { return m_text; }
    /// Null until an editable section has loaded.
    [[nodiscard]] QToolButton *removeAction() const { return m_remove; }
    [[nodiscard]] QToolButton *saveAction() const { return m_saveAction; }
    [[nodiscard]] QuibButton *saveButton() const { return m_saveButton; }
    [[nodiscard]] QLabel *wordsLabel() const { return m_words; }

    void save();
    void remove();

private:
    void load();
    void showSection(const QString &heading, const QString &body);
    void showError(const QString &text);
    void setSaving(bool saving);
    void leave();
    [[nodiscard]] QWidget *makeForm();

    qint64 m_sectionId;
    bool m_canEdit;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_changed = false;
    QString m_error;
    QStackedWidget *m_stack;
    QLineEdit *m_heading = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_words = nullptr;
    QToolButton *m_remove = nullptr;
    QToolButton *m_saveAction = nullptr;
    QuibButton *m_saveButton = nullptr;
    /// Where edits wait when the page closes unsaved; it may go before the page.
    QPointer<ProviderContainer> m_container;
};
