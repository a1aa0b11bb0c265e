#include "outputpasses.h"

PassRunResult RunOutputPasses(const PassContext& context, bool bookmarksAllowed,
                              const std::function<bool(int position)>& atPosition)
{
    using Pass = PassResult (*)(const PassContext&);
    struct Step
    {
        int position; // progress position shown while the pass runs
        Pass pass;
    };
    static constexpr Step steps[] = {
        {0, &BookmarkPass},          {1, &InformationPass}, {2, &PageLayoutPass},
        {3, &ViewerPreferencesPass}, {4, &PageNumberPass},  {5, &SecurityPass},
    };

    PassRunResult run;
    for (const Step& step : steps) {
        if (!atPosition(step.position)) {
            run.stopped = true;
            return run;
        }
        if (step.pass == &BookmarkPass && !bookmarksAllowed)
            continue;
        const PassResult result = step.pass(context);
        if (result.status == PassStatus::Failed)
            run.problems.append(result.problem);
    }
    if (!atPosition(6))
        run.stopped = true;
    return run;
}
