#pragma once

#include "widgets/pages/page_scaffold.h"

#include <optional>

class AsyncValueViewBase;
class FormField;
class FormFrame;
class QCheckBox;
class QLabel;
struct AutoReplySettings;

/// "Auto-reply": whether the server answers a member who got no reply in time, after how
/// many minutes and with which message. Loads once when opened; "Save" exists only once the
/// settings have loaded.
class AdminAutoReplyScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr int kMaxMessage = 1000;
    static constexpr qint64 kMaxMinutes = 1440;

    explicit AdminAutoReplyScreen(QWidget *parent = nullptr);
    ~AdminAutoReplyScreen() override;

    /// The waiting time a text gives: a whole number from 1 to 1440, blanks around it allowed.
    [[nodiscard]] static std::optional<qint64> minutesFrom(const QString &text);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null until the settings have loaded.
    [[nodiscard]] FormFrame *form() const { return m_form; }
    [[nodiscard]] QCheckBox *toggle() const { return m_toggle; }
    [[nodiscard]] FormField *minutesField() const { return m_minutes; }
    [[nodiscard]] FormField *messageField() const { return m_message; }

private:
    QWidget *buildForm(const AutoReplySettings &settings);
    void save();

    AsyncValueViewBase *m_view;
    FormFrame *m_form = nullptr;
    QCheckBox *m_toggle = nullptr;
    FormField *m_minutes = nullptr;
    FormField *m_message = nullptr;
    QLabel *m_counter = nullptr;
};
