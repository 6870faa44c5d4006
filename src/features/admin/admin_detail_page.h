#pragma once

#include "features/admin/admin_detail_column.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/page_scaffold.h"
#include "widgets/pages/scroll_column.h"

#include <QMargins>
#include <functional>
#include <memory>

class QToolButton;
class QVBoxLayout;

/// The admin page of one record: the record as a column at most 900 wide on the surface
/// colour, loading, failing with "Retry" and refreshing through AsyncValueView, and the
/// title actions (edit, delete) shown only while a record is shown.
///
///     AdminUserDetailScreen::AdminUserDetailScreen(qint64 id)
///         : AdminDetailPage(QStringLiteral("User"))
///     {
///         watch(adminUserProvider(id), [this](const AdminUser &user, AdminDetailColumn &c) {
///             c.addFacts({{QStringLiteral("Name"), user.name},
///                         {QStringLiteral("Status"), QString(), new
///                         QuibStatusBadge(user.status)}});
///             c.addFootButton(QStringLiteral("Suspend user"), QStringLiteral("block"),
///                             [this, user] { toggleStatus(user); });
///         });
///     }
class AdminDetailPage : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 900;

    explicit AdminDetailPage(const QString &title, QWidget *parent = nullptr);

    /// Shows `provider`'s record: each new value is filled into a fresh column by
    /// `fill(record, column)`. "Retry", F5 and the refresh button refresh `provider`. Called
    /// once, from the constructor.
    template <typename T, typename F>
    AsyncValueView<T> *watch(const AsyncProvider<T> &provider, F fill)
    {
        AsyncValueView<T> *view = watchAsync(
            this, provider,
            [this, fill = std::move(fill)](const T &record) {
                auto column = std::make_unique<AdminDetailColumn>();
                m_offered = true;
                fill(record, *column);
                return frame(column.release());
            },
            refreshOf(provider));
        attach(view, view->makeRefreshButton(this));
        return view;
    }

    /// Shows `view` (taken), which reads the record itself instead of following a provider
    /// (a page that keeps its own reply), with `refreshButton` (taken; may be null) in the
    /// title bar. Called once, from the constructor, in place of watch().
    void showView(AsyncValueViewBase *view, QWidget *refreshButton);
    /// `column` (taken) laid out as watch() lays out a record, for a view given to showView().
    [[nodiscard]] static QWidget *recordBody(AdminDetailColumn *column) { return wrap(column); }

    /// The view made by watch(), or given to showView().
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

    /// An icon button in the title bar, shown only while a record is shown and offers it.
    QToolButton *addTitleAction(
        const QString &icon, const QString &toolTip, std::function<void()> onClicked);
    /// Whether the record being filled offers the title actions (the default, for each
    /// record, is yes).
    void offerTitleActions(bool offered);
    [[nodiscard]] bool titleActionsShown() const;

    /// `bar` (taken) under the scrolling record, outside it, shown only while a record is
    /// shown: while the record reloads it stays, holding what is typed in it; while no record
    /// is shown (loading, failed) it hides, since what it does needs one.
    void setBottomBar(QWidget *bar);

    /// Lays the record out at most `maxWidth` wide within `margins`, for a page whose record
    /// stands otherwise than the others. Called before watch().
    void setRecordFrame(int maxWidth, const QMargins &margins)
    {
        m_maxWidth = maxWidth;
        m_margins = margins;
    }

private:
    /// `column` laid out as this page lays out its record.
    [[nodiscard]] QWidget *frame(AdminDetailColumn *column) const;
    [[nodiscard]] static QWidget *wrap(AdminDetailColumn *column);
    void attach(AsyncValueViewBase *view, QWidget *refreshButton);
    /// The title actions and the bottom bar, as the view shows a record or not.
    void updateRecordParts();
    [[nodiscard]] bool recordShown() const;

    AsyncValueViewBase *m_view = nullptr;
    QVBoxLayout *m_body;
    QWidget *m_titleActions;
    QWidget *m_bottomBar = nullptr;
    bool m_offered = true;
    int m_maxWidth = kMaxWidth;
    QMargins m_margins = ScrollColumn::kRecordMargins;
};
