#pragma once

// What the learning extras' tabs share: date and duration texts, a refusal's text, the looks
// of their cards and lines, the list a tab shows and the view of one read.

#include "core/json_fwd.h"
#include "data/admin_learning_extras_api.h"
#include "features/admin/admin_paged_list.h"
#include "widgets/async_value_view.h"
#include "widgets/prompt_dialog.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

class ApiException;
class QLabel;
class QWidget;
class QuibButton;

namespace learning_extras {

/// The key's date-time in local time with `pattern`; "—" when absent or unreadable.
[[nodiscard]] QString when(const Json &row, std::string_view key,
    const QString &pattern = QStringLiteral("d MMM y HH:mm"));
/// Seconds (absent: 0) as "59s" below a minute, else as hours and minutes ("1h 0m").
[[nodiscard]] QString duration(const Json &row, std::string_view key);
/// The first message of the first field the server named, else the refusal's message.
[[nodiscard]] QString errorText(const ApiException &error);
/// The key's value as sent; `missing` when absent or null.
[[nodiscard]] QString shownOr(
    const Json &row, std::string_view key, const QString &missing = QStringLiteral("—"));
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

/// A list of the extras: rows and the first page's "meta".
using ExtrasList = AdminPagedList<Json, Json>;
/// The list's page of a reply page; its "meta" rides along as the extra.
[[nodiscard]] QCoro::Task<ExtrasList::Page> listPage(QCoro::Task<LearningPage> request);
/// A list as the extras show one: a failed load in red in place of the rows, worded as
/// errorText() says; F5 is left to the tab holding it.
[[nodiscard]] ExtrasList *newList(ExtrasList::Setup setup);

/// The reason sheet of a removal in the extras: `confirmLabel` in red; a reason shorter than
/// three characters keeps the sheet open, holding it.
[[nodiscard]] prompts::TextQuestion reasonQuestion(
    const QString &title, const QString &hint, const QString &confirmLabel);

/// A row's action as a text button, in the primary colour unless `tint` is given (red for
/// one that removes).
[[nodiscard]] QuibButton *textButton(
    const QString &label, std::function<void()> onPressed, const QColor &tint = {});
/// Whether the list's first page says this admin may manage ("can_manage" true).
[[nodiscard]] bool canManage(const ExtrasList *list);
/// A row's numeric "id"; nothing when it has none.
[[nodiscard]] std::optional<qint64> rowId(const Json &row);
/// The room a session row opens: its numeric "room_id", unless "room_deleted" is true.
[[nodiscard]] std::optional<qint64> openableRoom(const Json &row);

/// A tab of the extras holding a paged list: F5 and the screen's refresh button load page 1
/// afresh with the search and filters in force.
class ExtrasListTab : public AsyncValueViewBase
{
    Q_OBJECT

public:
    explicit ExtrasListTab(QWidget *parent = nullptr);
    ~ExtrasListTab() override;

    [[nodiscard]] ExtrasList *list() const { return m_list; }

protected:
    /// Makes `list` the one the refresh reloads; show it with showData(), alone or in a
    /// column.
    void setList(ExtrasList *list) { m_list = list; }

private:
    ExtrasList *m_list = nullptr;
};

/// One read of the extras shown whole: a spinner while it runs, then what `build` makes of
/// the reply, or the failure's text in red, without "Retry". A read begun later drops the
/// reply of an earlier one. It reads when first shown.
class ExtrasReadView : public AsyncValueViewBase
{
    Q_OBJECT

public:
    using Read = std::function<QCoro::Task<Json>()>;
    using Build = std::function<QWidget *(const Json &)>;

    /// With `refreshable`, F5 and refreshButton() read again while a reply is shown.
    ExtrasReadView(Read read, Build build, bool refreshable, QWidget *parent = nullptr);
    ~ExtrasReadView() override;

    /// Reads again, the spinner showing until the reply comes.
    void load();
    /// A refresh button for the app bar, shown only while a reply is shown; null unless
    /// refreshable.
    [[nodiscard]] QWidget *refreshButton(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> readNow();
    void offerRefresh(bool offered);

    Read m_read;
    Build m_build;
    bool m_refreshable;
    bool m_started = false;
    int m_tag = 0;
};

} // namespace learning_extras
