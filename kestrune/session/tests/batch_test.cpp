/*
 * Checks how an enquiry becomes a row of text and how the batch table grows, shrinks and moves its
 * current position. A new table starts with one empty enquiry, so the counts and indexes expected
 * below include it.
 */
#include "kestrune/session/batch.h"

#include <gtest/gtest.h>

namespace kestrune::session {
namespace {

TEST(BatchRecord, RowTextAndFieldLimits) {
  BatchRecord r;
  SetField(r, EnquiryField::Locality, "ANYTOWN");
  SetField(r, EnquiryField::BuildingNumber, "12");
  SetField(r, EnquiryField::Street, "HIGH STREET");
  SetField(r, EnquiryField::Name, "SMITH");
  SetField(r, EnquiryField::Postcode, "AB1 2CD");
  EXPECT_EQ(BatchRowText(r), "ANYTOWN 12 HIGH STREET SMITH AB1 2CD Res");
  BatchRecord empty;
  empty.type = EnquiryType::Business;
  // Five empty fields still leave their five blanks before the type.
  EXPECT_EQ(BatchRowText(empty), "     Bus");
  SetField(r, EnquiryField::Name, std::string(40, 'n'));
  SetField(r, EnquiryField::Postcode, std::string(40, 'p'));
  EXPECT_EQ(r.name.size(), 31u);
  EXPECT_EQ(r.postcode.size(), 15u);
}

TEST(BatchTable, StartsWithOneEmptyResidentialEnquiry) {
  BatchTable batch;
  EXPECT_EQ(batch.count(), 1u);
  EXPECT_EQ(batch.record(0), BatchRecord{});
  EXPECT_EQ(batch.headerText(), "Single Enquiry Mode");
  // A lone enquiry is not deleted.
  EXPECT_FALSE(batch.deleteCurrent());
}

TEST(BatchTable, NewKeepsTheTypeAndTheTableStopsAtAHundred) {
  BatchTable batch;
  ASSERT_TRUE(batch.addRecord(EnquiryType::Business));
  EXPECT_EQ(batch.currentIndex(), 1u);
  EXPECT_EQ(batch.record(1).type, EnquiryType::Business);
  EXPECT_EQ(batch.headerText(), "Batch Mode : 2 of 2 enquiries ");
  while (batch.count() < 100) ASSERT_TRUE(batch.addRecord(EnquiryType::Residential));
  EXPECT_FALSE(batch.addRecord(EnquiryType::Residential));
  EXPECT_EQ(batch.count(), 100u);
}

TEST(BatchTable, DeleteAndMove) {
  BatchTable batch;
  // Leaves the empty enquiry at 0, N1 at 1 and N2 at 2, which is current because addRecord moves
  // to the new enquiry.
  for (int i = 1; i <= 2; ++i) {
    batch.addRecord(EnquiryType::Residential);
    BatchRecord r = batch.load(batch.currentIndex());
    r.name = "N" + std::to_string(i);
    batch.store(batch.currentIndex(), r);
  }
  EXPECT_FALSE(batch.moveNext());  // on the last
  ASSERT_TRUE(batch.deleteCurrent());
  EXPECT_EQ(batch.count(), 2u);
  EXPECT_EQ(batch.currentIndex(), 1u);  // the new last one
  EXPECT_EQ(batch.record(1).name, "N1");
  ASSERT_TRUE(batch.movePrevious());
  EXPECT_FALSE(batch.movePrevious());
  // With two enquiries left, 2 is one past the last index, a position that setCurrent accepts and
  // atEnd reports.
  batch.setCurrent(2);
  EXPECT_TRUE(batch.atEnd());
  // 50 is pulled back to the count, 2.
  batch.setCurrent(50);
  EXPECT_EQ(batch.currentIndex(), 2u);
}

}  // namespace
}  // namespace kestrune::session
