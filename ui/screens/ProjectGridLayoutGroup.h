#pragma once
// ProjectGridLayoutGroup: the platform's grid layout, except that the last line (row or column
// along the start axis), when it holds fewer cells than the others, is aligned on its own by the
// child alignment, and mirrored within its own cells for a right or lower start corner. A
// constraint count below 1 counts as 1.

#include "platform/reflect/Reflection.h"
#include "platform/ui/UiGridLayout.h"

class ProjectGridLayoutGroup : public platform::UiGridLayout {
    KELMO_OBJECT(ProjectGridLayoutGroup, platform::UiGridLayout, "ProjectGridLayoutGroup")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[GridLayoutGroup] ";

    static void Reflect(platform::TypeBuilder<ProjectGridLayoutGroup>& t) { (void)t; }

protected:
    void LayoutHorizontal() override;
    void LayoutVertical() override;
};
