#pragma once
// The listing database's schema and choice lists, as the sample guide's SQL files hold them.

extern const char* const kGuideSchemaSql;
extern const char* const kGuideLookupsSql;
