#pragma once

#include "core/action_runner.h"
#include "core/providers/provider_container.h"
#include "features/admin/admin_common.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/page_scaffold.h"
#include "widgets/prompts/prompt_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class FormField;
class QHBoxLayout;
class QToolButton;
class ScrollColumn;
class QVBoxLayout;

/// What the delete button of an admin form asks and does.
struct AdminDeletion
{
    /// The prompt's heading ("Delete plan?").
    QString title;
    /// Under the heading of a yes/no prompt.
    QString message;
    QString confirmLabel = QStringLiteral("Delete");
    /// Asks for a required reason (promptReason) instead of yes or no; a refused deletion asks
    /// again holding the reason as typed.
    bool askReason = false;
    /// Shown in the empty reason field.
    QString hint = QStringLiteral("Reason");
    /// How a yes/no prompt shows: a sheet, or a dialog where the screen asks with one.
    prompts::Shape shape = prompts::Shape::sheet;
    /// Sends the deletion once confirmed, the form busy, with the reason (empty without
    /// askReason); ends with the text to show (the server's "message"), empty for `notice`.
    /// Once the server took it, `refresh` loads again and the form closes with the result true.
    std::function<QCoro::Task<QString>(QString reason)> send;
    /// Shown after a send that gave no text.
    QString notice = QStringLiteral("Done.");
    /// Loaded again after a deletion the server took, whatever became of the form.
    std::vector<Invalidation> refresh;
    /// Instead of `send`: a deletion that shows its notice and closes the form itself
    /// (finish(), closeWith()).
    std::function<QCoro::Task<>(QString reason)> work;
};

/// A save that is sent only once the user agreed to `confirm`.
struct AdminConfirmedSave
{
    AdminConfirm confirm;
    /// Holds what was asked about (a copy of the form's values), ends with the server's text.
    std::function<QCoro::Task<QString>()> send;
};

/// The page of an admin create or edit form: the title bar (with a red delete button when the
/// form deletes), the fields in one card on a scrolling page, and the submit button in a bar
/// fixed under it. It is a FormFrame in the console's look: the fields' rules are checked when
/// the form is submitted, the save runs busy (the submit and delete buttons withhold a second
/// one), and a failure shows where the frame's failure option says, the fields keeping what
/// was typed. Until it is given a save there is nothing to submit, and its button fades.
class AdminFormScaffold : public PageScaffold
{
    Q_OBJECT

public:
    AdminFormScaffold(const QString &title, const QString &submitLabel,
        FormFrame::Failures failures = {}, QWidget *parent = nullptr);
    ~AdminFormScaffold() override;

    [[nodiscard]] FormFrame &form() const { return *m_form; }

    /// A one-line text field, with an optional help line under it.
    FormField *addField(const QString &key, const QString &caption, QList<FieldRule> rules = {},
        const QString &help = {});
    /// A text field of `minLines` to `maxLines` lines.
    FormField *addTextArea(const QString &key, const QString &caption, int minLines, int maxLines,
        QList<FieldRule> rules = {}, const QString &help = {});
    /// Any other control under a caption (a StatusDropdown, a box that opens a date picker).
    LabeledInput *addInput(const QString &label, QWidget *field, const QString &help = {});
    /// A block of its own (a FeaturedSwitch, an ImageUploadField).
    void addWidget(QWidget *widget);
    /// Two blocks side by side, sharing the width, as one row of the form.
    void addPair(QWidget *left, QWidget *right);
    /// A day on a button that opens the date picker over `bounds`, under `label` (none when
    /// empty); see AdminDateButton.
    AdminDateButton *addDateButton(const QString &label, AdminDateBounds bounds,
        AdminDateButton::StartRule start = {}, AdminDateLook look = {});
    /// A switch row titled `title`, with `subtitle` under it unless that is empty.
    FeaturedSwitch *addSwitch(const QString &title, const QString &subtitle, bool value,
        std::function<void(bool)> onChanged);

    /// What a submission does once every rule holds, run busy. An empty one leaves nothing
    /// to submit: the button fades and does nothing.
    void setOnSave(actions::Work save);
    /// A save that asks first: `ask` gives this submission's question and its send, or none
    /// to do nothing (having said why, if it must). Only once agreed does the send run busy;
    /// it ends with the server's text, shown ("Done." when empty) as the page closes with
    /// true. A refusal shows where a failed save does, what was typed kept.
    void setOnConfirmedSave(std::function<std::optional<AdminConfirmedSave>()> ask);
    /// The tail of a save or a delete that went through: invalidates `changed` (also when the
    /// form closed meanwhile), then, while the form is still shown, shows `notice` and closes
    /// its page.
    template <typename Form, typename... Changed>
    static void finish(const QPointer<Form> &form, const QString &notice, const Changed &...changed)
    {
        ProviderContainer &container = providers();
        (container.invalidate(changed), ...);
        closeWith(form.data(), notice);
    }
    /// finish() without invalidations; a form that is gone (null) is left alone. The page
    /// closes with `result` (an opener that reloads on true is given true).
    static void closeWith(QWidget *form, const QString &notice, const QVariant &result = {});
    /// Shows the delete button, which asks as `deletion` says and then sends it busy.
    void setOnDelete(AdminDeletion deletion);
    /// Asks, then deletes: what the delete button does.
    void deleteRecord();

    /// A form only to look at: its inputs disabled, no submit button and no delete button.
    void setReadOnly(bool readOnly);
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }

    /// Puts the submit button in the scrolling column right under the card, instead of the
    /// bar fixed under the page, so what addBelow() adds follows it.
    void placeSubmitInline();
    /// A block over the card (an introduction, a state badge), outside the form.
    void addAbove(QWidget *widget);
    /// A block under the card (and the submit button when it is inline), outside the form.
    void addBelow(QWidget *widget);
    /// The gap above `piece` (the card, a block of addAbove() or addBelow(), the submit button
    /// or a further button once inline) in place of the 16 px between blocks.
    void setGapAbove(QWidget *piece, int gap);
    /// A further button beside the submit button ("Test connection"), or under it when that is
    /// inline. Like it, it does nothing (disabled) while the form is busy, and nothing while it
    /// waits for its record or has no save; it hides on a form only to look at.
    QuibButton *addButton(
        const QString &label, QuibVariant variant, std::function<void()> onPressed);

    /// Edits the record `provider` loads: until its first value the page shows the provider's
    /// spinner, or its failure with "Retry" (none when `retry` is false: the page is opened
    /// again for that), and nothing can be saved or deleted, so a record that failed to load
    /// is never saved over. `show` gets every value, `first` only with the first one (the
    /// fields are filled once; later values reach only what reads the record).
    template <typename T>
    void waitForRecord(const AsyncProvider<T> &provider,
        std::function<void(const T &record, bool first)> show, bool retry = true)
    {
        auto first = std::make_shared<bool>(true);
        detachPage();
        auto *view = new AsyncValueView<T>(
            provider,
            [this, show = std::move(show), first](const T &record) -> QWidget * {
                show(record, *first);
                if (*first) {
                    *first = false;
                    setWaiting(false);
                }
                return m_page;
            },
            retry ? refreshOf(provider) : AsyncValueViewBase::Refresh());
        installRecordView(view);
    }
    /// Builds the fields from the options `provider` loads (the choices of a drop-down), once,
    /// with their first value: until then the page shows the provider's spinner, or its
    /// failure (with "Retry" unless `retry` is false), and nothing can be saved. Options read
    /// again later leave the fields, and what was typed in them, as they are.
    template <typename T>
    void waitForOptions(const AsyncProvider<T> &provider,
        std::function<void(const T &options)> build, bool retry = true)
    {
        waitForRecord<T>(
            provider,
            [build = std::move(build)](const T &options, bool first) {
                if (first) {
                    build(options);
                }
            },
            retry);
    }
    /// waitForOptions() over one request made now (`what` names it in the log): the spinner,
    /// then the fields `build` adds from its answer; a failure shows without "Retry" (the page
    /// is opened again for that), in `look` when given.
    template <typename T>
    void waitForLoad(const QString &what, std::function<QCoro::Task<T>()> load,
        std::function<void(const T &loaded)> build,
        std::optional<AsyncValueViewBase::ErrorLook> look = std::nullopt)
    {
        loadOnce(what, std::move(look),
            [load = std::move(load),
                build = std::move(build)]() -> QCoro::Task<std::function<void()>> {
                T loaded = co_await load();
                co_return [build, loaded = std::move(loaded)] { build(loaded); };
            });
    }
    [[nodiscard]] bool isWaiting() const { return m_waiting; }
    /// Null unless the form waits for a record.
    [[nodiscard]] AsyncValueViewBase *recordView() const { return m_recordView; }

    [[nodiscard]] bool isBusy() const;
    /// Whether a save is given, so the submit button can submit.
    [[nodiscard]] bool canSubmit() const { return m_save || m_ask; }
    /// Null until setOnDelete().
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }

private:
    void loadOnce(const QString &what, std::optional<AsyncValueViewBase::ErrorLook> look,
        std::function<QCoro::Task<std::function<void()>>()> load);
    /// Puts `piece` at `index` of the scrolling column, with the usual gap above it.
    void insertPiece(int index, QWidget *piece);
    void submit();
    void askThenSend();
    void detachPage();
    void installRecordView(AsyncValueViewBase *view);
    void setWaiting(bool waiting);
    void updateLock();
    void showRefusal(const QStringList &fields);
    /// Runs a deletion's `work` for `form`; ends with the notice its closeWith() left.
    static QCoro::Task<QString> sendWork(QPointer<AdminFormScaffold> form,
        std::function<QCoro::Task<>(QString)> work, QString reason);

    FormFrame *m_form;
    QWidget *m_page;
    ScrollColumn *m_scroll;
    QVBoxLayout *m_column;
    QWidget *m_bar;
    QHBoxLayout *m_barRow;
    QList<QuibButton *> m_buttons;
    AsyncValueViewBase *m_recordView = nullptr;
    bool m_waiting = false;
    bool m_readOnly = false;
    bool m_inline = false;
    actions::Work m_save;
    std::function<std::optional<AdminConfirmedSave>()> m_ask;
    AdminDeletion m_deletion;
    /// While a deletion's work runs: the notice its closeWith() left for the delete to show.
    std::optional<QString> m_deletedNotice;
    QToolButton *m_delete = nullptr;
};
