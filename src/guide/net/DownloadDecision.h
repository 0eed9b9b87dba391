#pragma once
// The one table that maps what an answer of a narration transfer says to what
// the downloader does next: go on (take the answer, or commit a finished body),
// fail and keep the partial file for a later transfer (the failure may pass),
// fail and drop it, or drop it and fetch the file whole at once.
namespace guide {

struct DownloadDecision {
  enum class Stage {
    Head,      // the final answer's headers arrived
    Failed,    // the transfer failed: no answer, a cut-off or idle body, a body over its bound
    Finished,  // the body ended
  };
  enum class Length { Whole, Short, Long };  // the bytes held against the whole length (Whole when none was given)
  enum class Outcome { GoOn, FailKeep, FailDrop, Refetch };

  struct Facts {
    Stage stage = Stage::Head;
    bool ranged = false;       // the request asked for the rest of a partial file, with If-Range
    int status = 0;            // of the answer; 0 when none came
    bool sameVersion = false;  // Head, 206: its strong ETag and whole length are those the partial came with
    bool rightStart = false;   // Head, 206: its Content-Range begins where the partial ends
    bool continuable = false;  // the bytes held came from an answer with a strong ETag
    bool tooLarge = false;     // Failed: the body passed the size bound
    Length length = Length::Whole;  // Finished
    bool checked = false;      // Finished: the owner's check took the body
  };

  static Outcome of(const Facts& facts);
};

}  // namespace guide
