/*
 * Assembles an admin create or edit page: a scrolling column with the form's card and the blocks
 * around it, above a bar that holds the submit button. A press goes through submit(), which runs
 * the save at once or asks first; the form frame shows the busy state and the failure in both
 * cases. When a record has to be fetched, loadOnce() puts a loading view in the page's place and
 * shows the page once it is filled. updateLock() derives from shared flags whether the form can be
 * submitted or deleted, so code that changes one of them calls it afterwards.
 */
#include "features/admin/admin_form_scaffold.h"

#include "features/admin/admin_action.h"
#include "features/admin/admin_common.h"
#include "features/admin/admin_form_fields.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace admin_form_scaffold {

// Forms read best in a column of their own on a wide window.
constexpr int kMaxWidth = 720;
constexpr int kGap = 16;

/// A block of the column with its own gap above it, kept only while something shown precedes
/// it: a hidden block, or the first one shown, leaves no gap, as a layout's spacing does.
class GapItem : public QWidgetItem
{
public:
    // `column` is the layout that holds this item. It is kept as a plain pointer, not owned, and
    // read on each size request, so it has to outlive the item.
    GapItem(QWidget *widget, const QBoxLayout *column)
        : QWidgetItem(widget)
        , m_column(column)
    { }

    // Stores the number only; the layout caches sizes, so the caller has to invalidate it, as
    // setGapAbove() does.
    void setGap(int gap) { m_gap = gap; }

    [[nodiscard]] QSize sizeHint() const override { return grown(QWidgetItem::sizeHint()); }
    [[nodiscard]] QSize minimumSize() const override { return grown(QWidgetItem::minimumSize()); }
    [[nodiscard]] QSize maximumSize() const override { return grown(QWidgetItem::maximumSize()); }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // A widget without height-for-width gives -1 here, which grown() passes on unchanged.
        return grown(QWidgetItem::heightForWidth(width));
    }
    [[nodiscard]] int minimumHeightForWidth(int width) const override
    {
        return grown(QWidgetItem::minimumHeightForWidth(width));
    }
    void setGeometry(const QRect &rect) override
    {
        // The rectangle includes the gap that the size hints asked for. A widget 40 high with a
        // gap of 16 asks for 56; given 56 from y = 100, it is placed at y = 116 with its own 40.
        QWidgetItem::setGeometry(rect.adjusted(0, above(), 0, 0));
    }

private:
    // Worked out anew on each call, so showing or hiding a block needs no bookkeeping here. In a
    // column of a hidden block, A and B, A is the first one shown and gets 0, while B finds A
    // before it and gets its gap.
    [[nodiscard]] int above() const
    {
        if (isEmpty()) {
            return 0;
        }
        for (int i = 0; i < m_column->count(); ++i) {
            const QLayoutItem *item = m_column->itemAt(i);
            // Reaching itself first means that nothing shown stands above.
            if (item == this) {
                return 0;
            }
            if (!item->isEmpty()) {
                return m_gap;
            }
        }
        return 0;
    }
    [[nodiscard]] int grown(int height) const
    {
        // Adding the gap to -1 would turn "no height for this width" into a real height of 15. The
        // upper bound keeps a widget of unlimited height at Qt's maximum instead of beyond it.
        return height < 0 ? height : std::min(height + above(), QWIDGETSIZE_MAX);
    }
    [[nodiscard]] QSize grown(QSize size) const { return { size.width(), grown(size.height()) }; }

    const QBoxLayout *m_column;
    int m_gap = kGap;
};

} // namespace admin_form_scaffold

AdminFormScaffold::AdminFormScaffold(
    const QString &title, const QString &submitLabel, FormFrame::Failures failures, QWidget *parent)
    : PageScaffold(title, parent)
    , m_form(new FormFrame({ .submitLabel = submitLabel,
          .fieldsInCard = true,
          .cardPadding = 16,
          .buttonApart = true,
          .errorStyle = FormFrame::ErrorStyle::box,
          .failures = std::move(failures) }))
{
    using admin_form_scaffold::kMaxWidth;
    m_page = new QWidget;
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0); // each block holds its gap above
    // The form frame was created without a parent; this call gives it one. The other methods find
    // their place in the column relative to it.
    insertPiece(0, m_form);
    m_scroll = new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
    column->addWidget(m_scroll, 1);
    connect(m_form, &FormFrame::failureShown, this, &AdminFormScaffold::showRefusal);

    // Outside the scrolling page, so the button is always in reach.
    m_bar = new QWidget;
    m_bar->setObjectName(QStringLiteral("adminFormBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(
        QStringLiteral("#adminFormBar { background-color: %1; border-top: 1px solid %2; }")
            .arg(ThemeColors::background.name(), ThemeColors::outlineVariant.name()));
    m_barRow = new QHBoxLayout(m_bar);
    m_barRow->setContentsMargins(16, 12, 16, 12);
    m_barRow->setSpacing(12);
    // The button still belongs to the form frame's logic, but is moved out of its layout into the
    // bar, and placeSubmitInline() can move it again.
    QuibButton *submit = m_form->submitButton();
    submit->setMaximumWidth(kMaxWidth);
    m_barRow->addWidget(submit);
    column->addWidget(m_bar);
    setBody(new SurfacePage(m_page));
    m_form->setLocked(true); // nothing to submit until a save is given
}

AdminFormScaffold::~AdminFormScaffold()
{
    // detachPage() leaves the page without a parent, and a widget without one is not deleted along
    // with this page.
    if (!m_page->parent()) {
        delete m_page; // the record never came
    }
}

FormField *AdminFormScaffold::addField(
    const QString &key, const QString &caption, QList<FieldRule> rules, const QString &help)
{
    FormField *field = m_form->addField(key, caption, std::move(rules));
    if (!help.isEmpty()) {
        field->setHelp(help);
    }
    return field;
}

FormField *AdminFormScaffold::addTextArea(const QString &key, const QString &caption, int minLines,
    int maxLines, QList<FieldRule> rules, const QString &help)
{
    FormField *field = m_form->addTextArea(key, caption, minLines, maxLines, std::move(rules));
    if (!help.isEmpty()) {
        field->setHelp(help);
    }
    return field;
}

LabeledInput *AdminFormScaffold::addInput(const QString &label, QWidget *field, const QString &help)
{
    // A turn of the wheel while the pointer crosses a drop-down scrolls the form; it must not
    // change a chosen value unnoticed.
    QList<QComboBox *> boxes = field->findChildren<QComboBox *>();
    // findChildren() looks below `field` only, so a field that is a drop-down itself has to be
    // added by hand.
    if (auto *box = qobject_cast<QComboBox *>(field)) {
        boxes << box;
    }
    for (QComboBox *box : std::as_const(boxes)) {
        form_choice::leaveWheelToPage(box);
    }
    auto *input = new LabeledInput(label, field, help);
    m_form->addWidget(input);
    return input;
}

void AdminFormScaffold::addWidget(QWidget *widget)
{
    m_form->addWidget(widget);
}

void AdminFormScaffold::addPair(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Equal stretch gives both halves the same width. Aligned to the top, the captions stay level
    // when just one side has a help line.
    layout->addWidget(left, 1, Qt::AlignTop);
    layout->addWidget(right, 1, Qt::AlignTop);
    m_form->addWidget(row);
}

AdminDateButton *AdminFormScaffold::addDateButton(const QString &label, AdminDateBounds bounds,
    AdminDateButton::StartRule start, AdminDateLook look)
{
    auto *button = new AdminDateButton(bounds, std::move(start), std::move(look));
    if (label.isEmpty()) {
        m_form->addWidget(button);
    } else {
        addInput(label, button);
    }
    return button;
}

FeaturedSwitch *AdminFormScaffold::addSwitch(
    const QString &title, const QString &subtitle, bool value, std::function<void(bool)> onChanged)
{
    auto *row = new FeaturedSwitch(title, subtitle, value, std::move(onChanged));
    m_form->addWidget(row);
    return row;
}

void AdminFormScaffold::setOnSave(actions::Work save)
{
    m_save = std::move(save);
    // m_save and m_ask exclude each other: each setter clears the other one, so the last one
    // called decides what submit() does.
    m_ask = nullptr;
    m_form->setOnSubmit([this] { submit(); });
    updateLock();
}

void AdminFormScaffold::setOnConfirmedSave(std::function<std::optional<AdminConfirmedSave>()> ask)
{
    m_save = nullptr;
    m_ask = std::move(ask);
    m_form->setOnSubmit([this] { submit(); });
    updateLock();
}

void AdminFormScaffold::submit()
{
    if (m_ask) {
        askThenSend();
    } else if (m_save) {
        m_form->run(m_save);
    }
}

void AdminFormScaffold::askThenSend()
{
    // Asked on each press, so the question can be built from what the fields hold at that moment.
    // No value means there is nothing to send, and the form stays as it is, not busy.
    std::optional<AdminConfirmedSave> save = m_ask();
    if (!save) {
        return;
    }
    // Busy only once the user agreed, as a deletion is.
    const actions::Options options = m_form->actionOptions();
    AdminAction(this)
        .confirm(std::move(save->confirm))
        .busy(options.setBusy)
        .closePage()
        .onRefusal([showFailure = options.onError](const ApiException &error) {
            showFailure(error.message(), &error); // where the form shows a failed save
        })
        .send(std::move(save->send));
}

void AdminFormScaffold::showRefusal(const QStringList &fields)
{
    // A refusal grows the page under the reader. Told in the error slot: that text and the
    // button to try again come into view; told under a field: the first field it names.
    if (!m_form->error().isEmpty()) {
        // Once the page has laid the text out: the slot was hidden until now.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The slot comes first and the button last, so in a window too low for both the
                // button is the one sure to be in view. In the bar it lies outside the scroll area
                // and needs no scrolling.
                m_scroll->ensureWidgetVisible(m_form->errorSlot());
                if (m_inline) {
                    m_scroll->ensureWidgetVisible(m_form->submitButton());
                }
            },
            Qt::QueuedConnection);
        return;
    }
    for (const QString &key : fields) {
        FormField *field = m_form->field(key);
        // isHidden() tells whether the field itself was hidden, whatever its parents' state. Such
        // a field is passed over and the next key tried, since scrolling to it would show nothing.
        if (field && !field->isHidden()) {
            m_scroll->ensureWidgetVisible(field);
            return;
        }
    }
}

void AdminFormScaffold::placeSubmitInline()
{
    // The submit button goes right below the card and the extra buttons follow in the order they
    // were added. With the card at index 1 and two buttons, they land at 2, 3 and 4, ahead of
    // blocks already added below.
    const int card = m_column->indexOf(m_form);
    insertPiece(card + 1, m_form->submitButton());
    for (int i = 0; i < m_buttons.size(); ++i) {
        insertPiece(card + 2 + i, m_buttons.at(i));
    }
    m_bar->hide();
    m_inline = true;
    // The hidden bar no longer hides the button on a read-only page, so the button carries that
    // state itself from here on.
    m_form->submitButton()->setVisible(!m_readOnly);
}

void AdminFormScaffold::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_form->setEnabled(!readOnly);
    // With the button inline the bar is empty and has to stay hidden, so only one of the two is
    // switched. Blocks from addAbove() and addBelow() are left as they are.
    if (m_inline) {
        m_form->submitButton()->setVisible(!readOnly);
    } else {
        m_bar->setVisible(!readOnly);
    }
    if (m_delete) {
        m_delete->setVisible(!readOnly);
    }
    for (QuibButton *button : std::as_const(m_buttons)) {
        button->setVisible(!readOnly);
    }
    updateLock();
}

void AdminFormScaffold::addAbove(QWidget *widget)
{
    // The card moves down with each call, so blocks stand in the order they were added, the latest
    // directly above the card.
    insertPiece(m_column->indexOf(m_form), widget);
}

void AdminFormScaffold::addBelow(QWidget *widget)
{
    insertPiece(m_column->count(), widget);
}

void AdminFormScaffold::setGapAbove(QWidget *piece, int gap)
{
    const int index = m_column->indexOf(piece);
    // A widget that is not in the column has index -1, for which itemAt() gives null; the cast
    // then fails and nothing changes.
    if (auto *item = dynamic_cast<admin_form_scaffold::GapItem *>(m_column->itemAt(index))) {
        item->setGap(gap);
        m_column->invalidate();
    }
}

void AdminFormScaffold::insertPiece(int index, QWidget *piece)
{
    // Inserted as a widget first, which takes it from a layout it was in and parents it.
    m_column->insertWidget(index, piece);
    // Deletes the plain layout item, not the widget, which keeps its parent. A GapItem then takes
    // the same index; without the swap the block would have no gap, as the column's own spacing is
    // 0.
    delete m_column->takeAt(index);
    m_column->insertItem(index, new admin_form_scaffold::GapItem(piece, m_column));
}

QuibButton *AdminFormScaffold::addButton(
    const QString &label, QuibVariant variant, std::function<void()> onPressed)
{
    // The frame's own extra button: it withholds its press while the form is busy or locked.
    QuibButton *button = m_form->addButton(label, variant, {}, std::move(onPressed));
    connect(m_form, &FormFrame::busyChanged, button,
        [button](bool busy) { button->setEnabled(!busy); });
    if (m_inline) {
        // After the card, the submit button and the buttons before it.
        insertPiece(m_column->indexOf(m_form) + 2 + int(m_buttons.size()), button);
    } else {
        button->setMaximumWidth(admin_form_scaffold::kMaxWidth);
        m_barRow->addWidget(button);
    }
    button->setVisible(!m_readOnly);
    m_buttons.append(button);
    return button;
}

void AdminFormScaffold::loadOnce(const QString &what,
    std::optional<AsyncValueViewBase::ErrorLook> look,
    std::function<QCoro::Task<std::function<void()>>()> load)
{
    detachPage();
    auto *view = new AsyncValueViewBase;
    if (look) {
        view->setErrorLook(std::move(*look));
    }
    // Comes before installRecordView(), which asks the view what it shows to decide whether the
    // form has to wait.
    view->showLoading();
    installRecordView(view);
    QPointer<AdminFormScaffold> self(this);
    actions::runInBackground(what, [self, load = std::move(load)]() -> QCoro::Task<> {
        // load() fetches and returns a function that fills the form. It runs after the wait, and
        // only if the form still exists, so it can use the form's widgets.
        std::function<void()> build;
        try {
            build = co_await load();
        } catch (...) {
            // On a failed load the view shows the error and the form stays locked, since waiting
            // is not ended on this path.
            if (self) {
                self->m_recordView->showError(std::current_exception());
            }
            co_return;
        }
        if (self) {
            // Filled before it is shown and unlocked last, so the user does not see empty fields
            // or submit them.
            build();
            self->m_recordView->showData(self->m_page);
            self->setWaiting(false);
        }
    });
}

void AdminFormScaffold::detachPage()
{
    // Out of the body it is in, which the record's view replaces.
    if (!m_recordView) {
        // A widget without a parent is a window of its own, so the page is hidden before it is
        // released.
        m_page->hide();
        m_page->setParent(nullptr);
    }
}

void AdminFormScaffold::installRecordView(AsyncValueViewBase *view)
{
    delete m_recordView;
    m_recordView = view;
    // The view shows the page once the record is there, and keeps it through a reload.
    view->keep(m_page);
    setBody(new SurfacePage(view));
    // A view that already has its data leaves the form open at once; in any other state the form
    // stays locked until setWaiting(false).
    setWaiting(view->shown() != AsyncValueViewBase::Shown::data);
}

void AdminFormScaffold::setWaiting(bool waiting)
{
    m_waiting = waiting;
    updateLock();
}

void AdminFormScaffold::updateLock()
{
    // Any one reason locks the form: no save given, a record still on its way, or read-only.
    // Ending one of them does not unlock it while another holds.
    m_form->setLocked(!canSubmit() || m_waiting || m_readOnly);
    if (m_delete) {
        m_delete->setEnabled(!isBusy() && !m_waiting);
    }
}

void AdminFormScaffold::closeWith(QWidget *form, const QString &notice, const QVariant &result)
{
    // Callers may pass a guarded pointer whose form has gone during the save; there is then no
    // page to close.
    if (!form) {
        return;
    }
    // A deletion's work closing its form leaves the notice to the delete, which shows it.
    auto *scaffold = qobject_cast<AdminFormScaffold *>(form);
    // Tests whether the optional holds a value, not whether the text is empty: sendWork() puts an
    // empty string there to mark a deletion under way.
    if (scaffold && scaffold->m_deletedNotice) {
        scaffold->m_deletedNotice = notice;
    } else {
        showNotice(form, notice);
    }
    if (hasAppNavigator()) {
        appNavigator().popPage(form, result);
    }
}

void AdminFormScaffold::setOnDelete(AdminDeletion deletion)
{
    // A later call replaces the details only. The button is made once and deleteRecord() reads
    // m_deletion at each press.
    m_deletion = std::move(deletion);
    if (!m_delete) {
        m_delete = addIconAction(QStringLiteral("delete_outline"), QStringLiteral("Delete"));
        m_delete->setObjectName(QStringLiteral("deleteRecord"));
        m_delete->setIcon(Icons::icon(u"delete_outline", ThemeColors::danger));
        connect(m_delete, &QToolButton::clicked, this, &AdminFormScaffold::deleteRecord);
        connect(m_form, &FormFrame::busyChanged, m_delete, [this] { updateLock(); });
        updateLock();
        m_delete->setVisible(!m_readOnly); // shown also when the page is on screen already
    }
}

void AdminFormScaffold::deleteRecord()
{
    if (isBusy() || m_waiting || m_readOnly || (!m_deletion.send && !m_deletion.work)) {
        return;
    }
    // Busy as a save is, once the user agreed.
    const actions::Options options = m_form->actionOptions();
    AdminAction action(this);
    action.busy(options.setBusy).notice(m_deletion.notice).refresh(m_deletion.refresh);
    // Copied, not moved, so that the delete can be tried again after a refusal or a cancelled
    // prompt.
    AdminAction::SendText send = m_deletion.send;
    // With `send` the action closes the page. With `work` the work closes it through closeWith(),
    // and sendWork() hands the notice given there back to the action.
    if (send) {
        action.closePage();
    } else {
        send = [form = QPointer(this), work = m_deletion.work](
                   QString reason) { return sendWork(form, work, std::move(reason)); };
    }
    if (m_deletion.askReason) {
        // A refusal shows over the reason, asked again.
        action.reason(m_deletion.confirmLabel, m_deletion.title, { .hint = m_deletion.hint })
            .sendText(std::move(send));
        return;
    }
    action
        .confirm({ .title = m_deletion.title,
            .message = m_deletion.message,
            .confirmLabel = m_deletion.confirmLabel,
            .variant = QuibVariant::danger,
            .shape = m_deletion.shape })
        .onRefusal([showFailure = options.onError](const ApiException &error) {
            showFailure(error.message(), &error); // where the form shows a failed save
        })
        .send([send = std::move(send)] { return send(QString()); });
}

QCoro::Task<QString> AdminFormScaffold::sendWork(
    QPointer<AdminFormScaffold> form, std::function<QCoro::Task<>(QString)> work, QString reason)
{
    if (form) {
        // An empty string, unlike no value, tells closeWith() to store its notice here instead of
        // showing it.
        form->m_deletedNotice = QString();
    }
    try {
        co_await work(std::move(reason));
    } catch (...) {
        if (form) {
            // Otherwise the mark would outlast the failed deletion, and the notice of a later save
            // would be stored and not shown. The error goes on to the caller, which reports it.
            form->m_deletedNotice.reset();
        }
        throw;
    }
    // The work may have closed and destroyed the form, and the stored notice went with it.
    if (!form) {
        co_return QString();
    }
    // Read before the reset. It is still empty when the work ended without calling closeWith().
    const QString notice = form->m_deletedNotice.value_or(QString());
    form->m_deletedNotice.reset();
    co_return notice;
}

bool AdminFormScaffold::isBusy() const
{
    return m_form->isBusy();
}
