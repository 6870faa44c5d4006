#pragma once

#include "core/providers/provider_element.h"
#include "models/tool.h"
#include "widgets/page_scaffold.h"

#include <QPointer>
#include <vector>

class AsyncValueViewBase;
class QListView;
class ToolCardDelegate;

/// "Research Tools": the tools on sale as a list of cards; a card opens its tool.
class ToolsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ToolsScreen(QWidget *parent = nullptr);
    ~ToolsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list while tools are shown, otherwise null.
    [[nodiscard]] QListView *list() const;

private:
    QWidget *buildBody(const std::vector<Tool> &tools);
    void open(const Tool &tool);

    AsyncValueViewBase *m_view = nullptr;
    QPointer<ToolCardDelegate> m_delegate;
    ProviderSubscription m_rates;
};
