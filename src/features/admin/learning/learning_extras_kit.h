#pragma once

// What the learning extras' tabs share: date and duration texts, a refusal's text, the looks
// of their cards and lines, the list a tab shows and the view of one read.

#include "data/admin/admin_learning_extras_api.h"
#include "features/admin/admin_paged_list.h"
#include "widgets/async_value_view.h"
#include "widgets/prompts/prompt_dialog.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ApiException;
class QLabel;
class QWidget;
class QuibButton;

namespace learning_extras {

/// The date-time in local time with `pattern`; "—" when absent or unreadable.
[[nodiscard]] QString when(
    const std::optional<QDateTime> &at, const QString &pattern = QStringLiteral("d MMM y HH:mm"));
/// Seconds as "59s" below a minute, else as hours and minutes ("1h 0m").
[[nodiscard]] QString duration(qint64 seconds);
/// The first message of the first field the server named, else the refusal's message.
[[nodiscard]] QString errorText(const ApiException &error);
/// `text` with its first character in upper case.
[[nodiscard]] QString capital(const QString &text);

/// How the extras word a failed read: the refusal's text (its first field error first), else
/// the failure's own text, in red, with "Retry" where the view can read again.
[[nodiscard]] AsyncValueViewBase::ErrorLook readLook();

/// A row's card: padding 14, `onTap` when given.
[[nodiscard]] QWidget *card(QWidget *child, std::function<void()> onTap = {});
/// A row's title: 14 px bold.
[[nodiscard]] QLabel *bold(const QString &text);
/// A secondary line: 12 px, grey unless another colour is given.
[[nodiscard]] QLabel *sub(const QString &text, const QColor &color = {});
/// A card's first line: `title` taking the free width, `badge` (may be null) at its end.
[[nodiscard]] QWidget *titleLine(const QString &title, QWidget *badge);

/// A list of the extras: rows, and the first page (without its rows) for the header.
template <typename Row, typename Page> using ExtrasList = AdminPagedList<Row, Page>;

/// The list's page of a reply page; the page itself rides along as the extra.
template <typename Row, typename Page>
[[nodiscard]] QCoro::Task<AdminRowPage<Row, Page>> listPage(QCoro::Task<Page> request)
{
    Page page = co_await std::move(request);
    AdminRowPage<Row, Page> listed;
    listed.page = page.currentPage;
    listed.lastPage = page.lastPage;
    listed.rows = std::move(page.data);
    listed.total = page.total.value_or(qint64(listed.rows.size()));
    page.data.clear();
    listed.extra = std::move(page);
    co_return listed;
}

/// Tunes `setup` as the extras show a list: a failed load in red in place of the rows, worded
/// as errorText() says; F5 is left to the tab holding it.
void extrasLook(std::function<QString(const ApiException &)> &errorText, bool &otherFailuresInPlace,
    bool &refreshKey);

template <typename Row, typename Page>
[[nodiscard]] ExtrasList<Row, Page> *newList(typename ExtrasList<Row, Page>::Setup setup)
{
    extrasLook(setup.errorText, setup.otherFailuresInPlace, setup.refreshKey);
    return new ExtrasList<Row, Page>(std::move(setup));
}

/// The reason sheet of a removal in the extras: `confirmLabel` in red; a reason shorter than
/// three characters keeps the sheet open, holding it.
[[nodiscard]] prompts::TextQuestion reasonQuestion(
    const QString &title, const QString &hint, const QString &confirmLabel);

/// A row's action as a text button, in the primary colour unless `tint` is given (red for
/// one that removes).
[[nodiscard]] QuibButton *textButton(
    const QString &label, std::function<void()> onPressed, const QColor &tint = {});
/// Whether the list's first page says this admin may manage.
template <typename Row, typename Page>
[[nodiscard]] bool canManage(const ExtrasList<Row, Page> *list)
{
    const auto *first = list ? list->firstPage() : nullptr;
    return first && first->extra.canManage;
}

/// A tab of the extras holding a paged list: F5 and the screen's refresh button load page 1
/// afresh with the search and filters in force.
class ExtrasListTab : public AsyncValueViewBase
{
    Q_OBJECT

public:
    explicit ExtrasListTab(QWidget *parent = nullptr);
    ~ExtrasListTab() override;

    [[nodiscard]] AdminPagedListBase *pagedList() const { return m_list; }
    /// The list's first page has come.
    [[nodiscard]] bool hasFirstPage() const { return m_hasFirstPage && m_hasFirstPage(); }

protected:
    /// Makes `list` the one the refresh reloads; show it with showData(), alone or in a
    /// column.
    template <typename Row, typename Page> void setList(ExtrasList<Row, Page> *list)
    {
        m_list = list;
        m_hasFirstPage = [list] { return list->firstPage() != nullptr; };
    }

private:
    AdminPagedListBase *m_list = nullptr;
    std::function<bool()> m_hasFirstPage;
};

/// One read of the extras shown whole: a spinner while it runs, then what `build` makes of
/// the reply, or the failure's text in red. A read begun later drops the reply of an earlier
/// one. It reads when first shown.
class ExtrasReadView : public AsyncValueViewBase
{
    Q_OBJECT

public:
    /// Makes the view of a reply read.
    using MakeView = std::function<QWidget *()>;
    using Read = std::function<QCoro::Task<MakeView>()>;

    /// A read of `read`'s reply, shown by `build`.
    template <typename T>
    [[nodiscard]] static Read reading(
        std::function<QCoro::Task<T>()> read, std::function<QWidget *(const T &)> build)
    {
        return [read = std::move(read), build = std::move(build)] {
            return readThenBuild(read, build);
        };
    }

    /// When F5, refreshButton() and "Retry" read again.
    enum class Rereads {
        never,
        /// While a reply is shown; a failure stays until the page is opened anew.
        whileShown,
        /// After a failure too.
        always,
    };

    ExtrasReadView(Read read, Rereads rereads, QWidget *parent = nullptr);
    ~ExtrasReadView() override;

    /// Reads again, the spinner showing until the reply comes.
    void load();
    /// A refresh button for the app bar, shown only while a reply is shown; null when it never
    /// reads again.
    [[nodiscard]] QWidget *refreshButton(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Static, with its arguments in the coroutine: the view may close while it waits.
    template <typename T>
    static QCoro::Task<MakeView> readThenBuild(
        std::function<QCoro::Task<T>()> read, std::function<QWidget *(const T &)> build)
    {
        auto reply = std::make_shared<const T>(co_await read());
        co_return [reply, build] { return build(*reply); };
    }

    QCoro::Task<> readNow();
    void offerRefresh(bool replyShown);

    Read m_read;
    Rereads m_rereads;
    bool m_started = false;
    int m_tag = 0;
};

} // namespace learning_extras
