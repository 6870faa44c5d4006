#pragma once

#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;
struct ResearchHome;

/// "Research & Consultancy", the library home: the papers the member is reading, the areas,
/// and the recently published papers.
class ResearchScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ResearchScreen(QWidget *parent = nullptr);
    ~ResearchScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    static QWidget *buildBody(const ResearchHome &home);

    AsyncValueViewBase *m_view = nullptr;
};
