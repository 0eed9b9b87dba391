#include "guide/net/DownloadDecision.h"

namespace guide {
namespace {

using Outcome = DownloadDecision::Outcome;

// A status whose failure may pass: a later transfer may find the narration served.
bool passing(int status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

Outcome failure(const DownloadDecision::Facts& facts) {
  return facts.continuable ? Outcome::FailKeep : Outcome::FailDrop;
}

}  // namespace

DownloadDecision::Outcome DownloadDecision::of(const Facts& facts) {
  const bool success = facts.status >= 200 && facts.status < 300;
  switch (facts.stage) {
    case Stage::Head:
      // The rest of the partial's own version, from where it ends, and nothing else, continues it.
      if (facts.status == 206 && facts.ranged)
        return facts.sameVersion && facts.rightStart ? Outcome::GoOn : Outcome::Refetch;
      // A piece that was not asked for.
      if (facts.status == 206) return Outcome::FailDrop;
      // No such range: the partial holds the whole file, or another version's beginning.
      if (facts.status == 416 && facts.ranged) return Outcome::Refetch;
      // Any other success sends the whole file (or nothing) anew.
      if (success) return Outcome::GoOn;
      return passing(facts.status) ? failure(facts) : Outcome::FailDrop;
    case Stage::Failed:
      if (facts.tooLarge) return Outcome::FailDrop;
      return success || passing(facts.status) ? failure(facts) : Outcome::FailDrop;
    case Stage::Finished:
      if (facts.length == Length::Short) return failure(facts);
      if (facts.length == Length::Long || !facts.checked) return Outcome::FailDrop;
      return Outcome::GoOn;
  }
  return Outcome::FailDrop;
}

}  // namespace guide
