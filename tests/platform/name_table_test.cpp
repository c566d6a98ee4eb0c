// The one name-to-id table behind tags, clips, pictures and templates.
#include <gtest/gtest.h>

#include "platform/name_table.h"
#include "platform/object.h"

using sv::NameTable;

TEST(NameTable, GivesIdsInTheOrderNamesCameAndKeepsThem) {
  NameTable t;
  EXPECT_EQ(t.Find("ship"), NameTable::kNone);
  EXPECT_EQ(t.Add("ship"), 0);
  EXPECT_EQ(t.Add("shot"), 1);
  EXPECT_EQ(t.Add("ship"), 0) << "a name added again keeps its id";
  EXPECT_EQ(t.Find("shot"), 1);
  EXPECT_EQ(t.Add(""), 2) << "the empty name is a name like any other";
  EXPECT_EQ(t.size(), 3);
  EXPECT_EQ(t.Name(1), "shot");
  // Ids 0 to 2 are in use here, so 3 is the first one past the end; the others are below the range
  // and far above it.
  for (int bad : {-1, 3, 1 << 30}) {
    EXPECT_FALSE(t.Holds(bad));
    EXPECT_EQ(t.Name(bad), "") << bad;
  }
  t.Clear();
  EXPECT_EQ(t.size(), 0);
  EXPECT_EQ(t.Find("ship"), NameTable::kNone);
  // "shot" had id 1 before, so getting 0 shows that clearing restarts the numbering as well as
  // dropping the names.
  EXPECT_EQ(t.Add("shot"), 0);
}

TEST(NameTable, TagsStartUntaggedAndAnUnknownIdReadsAsUntagged) {
  EXPECT_EQ(sv::TagName(0), "Untagged");
  EXPECT_EQ(sv::InternTag("Untagged"), 0);
  sv::TagId enemy = sv::InternTag("Enemy");
  EXPECT_EQ(sv::InternTag("Enemy"), enemy);
  EXPECT_EQ(sv::TagName(enemy), "Enemy");
  // Ids outside the table fall back to the name of tag 0 and not to an empty string.
  EXPECT_EQ(sv::TagName(-5), "Untagged");
  EXPECT_EQ(sv::TagName(1 << 30), "Untagged");
}
