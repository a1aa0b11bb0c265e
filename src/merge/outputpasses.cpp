/*
 * Runs the six output passes in the order of a fixed table and calls atPosition with each pass's
 * progress position before that pass, then once more with 6 after the last. A false from
 * atPosition, or a Stopped pass, returns at once with the problems gathered so far. A Failed pass
 * only adds its problem, and the run goes on.
 */
#include "outputpasses.h"

PassRunResult runOutputPasses(const PassContext& context, const std::function<bool(int position)>& atPosition)
{
    using Pass = PassResult (*)(const PassContext&);
    struct Step
    {
        int position; // progress position shown while the pass runs
        Pass pass;
    };
    static constexpr Step steps[] = {
        {0, &bookmarkPass},          {1, &informationPass}, {2, &pageLayoutPass},
        {3, &viewerPreferencesPass}, {4, &pageNumberPass},  {5, &securityPass},
    };

    PassRunResult run;
    for (const Step& step : steps) {
        if (!atPosition(step.position)) {
            run.stopped = true;
            return run;
        }
        const PassResult result = step.pass(context);
        if (result.status == PassStatus::Stopped) {
            run.stopped = true;
            return run;
        }
        if (result.status == PassStatus::Failed) {
            run.problems.append(result.problem);
            // Only a failure of securityPass sets this, and once set it stays set.
            run.securityFailed = run.securityFailed || step.pass == &securityPass;
        }
    }
    if (!atPosition(6))
        run.stopped = true;
    return run;
}
