#pragma once

#include "features/learning/rooms/live_panel_strip.h"
#include "models/member/live_class.h"
#include "widgets/lists/positional_list_model.h"

class CardListView;
class QStackedWidget;

/// The files shared into the class, in the feed's order; a row opens its file.
class LiveMaterialsPanel : public LivePanel
{
    Q_OBJECT

public:
    explicit LiveMaterialsPanel(QWidget *parent = nullptr);

    void setFeed(const LiveRoomFeed &feed) override;

    [[nodiscard]] CardListView *list() const { return m_list; }
    /// The second line of a row: the file's name, else its type, else "Class material".
    [[nodiscard]] static QString detailOf(const LiveMaterial &material);

Q_SIGNALS:
    void openRequested(const LiveMaterial &material);

private:
    PositionalListModel<LiveMaterial> m_model;
    CardListView *m_list;
    QStackedWidget *m_pages = nullptr;
};
