/*
 * Checks the token coding of one layer and the scenario file built on it. Each cell is a 32-bit
 * token. 254 followed by 13 starts a zero run whose length is the next token, and 254 followed by
 * any other token stores that token as it is. Cells fill column by column, 600 rows per column.
 * Decode runs ReadLayer on streams spelled with Tokens and WithFiller, and the writer tests encode
 * a layer and decode it again. The last test round-trips a whole scenario through EncodeScenario
 * and DecodeScenario and cuts the bytes at each part, expecting a message that names the file and
 * that part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/layer_coding.h"
#include "world/scenario_file.h"

namespace pf {
namespace {

// Packs each token as one 32-bit value through ByteWriter, the writer the file code uses, so a
// test can spell a stream as a list of tokens.
std::vector<uint8_t> Tokens(std::initializer_list<int32_t> tokens) {
  ByteWriter w;
  for (int32_t t : tokens) w.WriteInt32(t);
  return w.Bytes();
}

// Decodes the tokens, followed by filler 7s, into a layer.
std::unique_ptr<Layer> Decode(std::vector<uint8_t> bytes, bool* isShort = nullptr) {
  auto layer = std::make_unique<Layer>();
  // Every cell starts at -99 so that a cell the stream never reached cannot be taken for a decoded
  // zero.
  layer->Fill(-99);
  ByteReader reader(bytes);
  ReadLayer(reader, *layer);
  // Short() is read after ReadLayer has finished, so it tells whether the reader ran out of bytes
  // before the layer was full.
  if (isShort) *isShort = reader.Short();
  return layer;
}

// With kLayerCells filler tokens the stream cannot run dry, however few cells the tokens before it
// filled.
std::vector<uint8_t> WithFiller(std::vector<uint8_t> bytes, int n) {
  for (int i = 0; i < n; ++i) {
    const auto t = Tokens({7});
    bytes.insert(bytes.end(), t.begin(), t.end());
  }
  return bytes;
}

TEST(LayerCoding, RunOfWholeLayerIsAllZero) {
  bool isShort = true;
  // One zero run as long as the whole layer: these three tokens alone fill every cell, and the
  // reader is not short.
  auto layer = Decode(Tokens({254, 13, 480000}), &isShort);
  EXPECT_FALSE(isShort);
  for (int i = 0; i < kLayerCells; ++i) ASSERT_EQ(layer->Data()[i], 0);
}

TEST(LayerCoding, RunCoversItsCountThenTheNextTokenIsACell) {
  // The run of 5 fills rows 0 to 4 of column 0. The next token, 42, lands at row 5, and the first
  // filler 7 lands at row 6.
  auto layer = Decode(WithFiller(Tokens({254, 13, 5, 42}), kLayerCells));
  for (int y = 0; y < 5; ++y) EXPECT_EQ(layer->at(0, y), 0);
  EXPECT_EQ(layer->at(0, 5), 42);
  EXPECT_EQ(layer->at(0, 6), 7);
}

TEST(LayerCoding, RunContinuesAcrossColumns) {
  // A run of 700 covers all 600 rows of column 0 and rows 0 to 99 of column 1, so the filler
  // starts at (1, 100).
  auto layer = Decode(WithFiller(Tokens({254, 13, 700}), kLayerCells));
  EXPECT_EQ(layer->at(0, 599), 0);
  EXPECT_EQ(layer->at(1, 99), 0);
  EXPECT_EQ(layer->at(1, 100), 7);
}

TEST(LayerCoding, EscapesGiveLiteralValues) {
  // 254 254 gives a literal 254 and 254 7 gives a literal 7. 254 13 1 is a run of one zero, and
  // the bare 13 after it is an ordinary cell.
  auto layer = Decode(WithFiller(Tokens({254, 254, 254, 7, 254, 13, 1, 13}), kLayerCells));
  EXPECT_EQ(layer->at(0, 0), 254);
  EXPECT_EQ(layer->at(0, 1), 7);
  EXPECT_EQ(layer->at(0, 2), 0);  // a run of one
  EXPECT_EQ(layer->at(0, 3), 13);
}

TEST(LayerCoding, RunCountOfZeroOrLessNeverEndsWithinTheLayer) {
  // A count of zero or below, even INT32_MIN, zeroes the rest of the layer instead of stopping,
  // and the reader is not short although no filler follows.
  for (int32_t n : {0, -1, INT32_MIN}) {
    bool isShort = true;
    auto layer = Decode(Tokens({5, 254, 13, n}), &isShort);
    EXPECT_FALSE(isShort) << n;
    EXPECT_EQ(layer->at(0, 0), 5);
    for (int i = 1; i < kLayerCells; ++i) ASSERT_EQ(layer->Data()[i], 0) << n;
  }
}

TEST(LayerCoding, ReaderRunningDryIsReportedAsShort) {
  // Each stream ends before the layer is full: between cells, after a lone escape, after 254 13
  // with no count, and after a run of ten.
  for (auto bytes : {Tokens({1, 2, 3}), Tokens({254}), Tokens({254, 13}), Tokens({254, 13, 10})}) {
    bool isShort = false;
    Decode(bytes, &isShort);
    EXPECT_TRUE(isShort);
  }
}

TEST(LayerCoding, WriteThenReadGivesTheLayerBackWithNegativesAsZero) {
  auto layer = std::make_unique<Layer>();
  layer->Write(0, 0) = 254;
  // -15 and INT32_MIN must come back as 0, while 254 and INT32_MAX keep their values. The expected
  // layer is changed to match before the comparison.
  layer->Write(0, 1) = -15;
  layer->Write(1, 599) = 13;
  layer->Write(799, 599) = INT32_MAX;
  layer->Write(400, 300) = INT32_MIN;
  ByteWriter writer;
  WriteLayer(writer, *layer);
  auto back = Decode(writer.Bytes());
  layer->Write(0, 1) = 0;
  layer->Write(400, 300) = 0;
  EXPECT_TRUE(*back == *layer);
  // Encoding the decoded layer again gives the same bytes.
  EXPECT_EQ(writer.Bytes(), [&] {
    ByteWriter again;
    WriteLayer(again, *back);
    return again.Bytes();
  }());
}

TEST(LayerCoding, EmptyLayerIsThreeTokens) {
  ByteWriter writer;
  WriteLayer(writer, Layer());
  // An empty layer is written as one whole-layer run, the same three tokens the first test
  // decodes.
  EXPECT_EQ(writer.Bytes(), Tokens({254, 13, 480000}));
}

TEST(ScenarioFile, DecodesLayersHqValuesAndNamesAndNamesWhereItIsShort) {
  auto w = std::make_unique<World>();
  w->UnitCodeLayer.Write(100, 200) = 1;
  w->StrengthLayer.Write(100, 200) = 6;
  w->AntiArmorLayer.Write(100, 200) = 2;  // last layer in the file
  w->HqRadius = 120;
  w->HqBonus = 40;
  w->FriendlyNames[0] = "HQ Company Strength = ";
  w->EnemyNames[14] = "Last one   Strength = ";
  const std::vector<uint8_t> bytes = EncodeScenario(*w);
  auto data = std::make_unique<ScenarioData>();
  std::string error;
  // The name given here is the one error messages quote, as the cuts below check.
  ASSERT_TRUE(DecodeScenario(bytes, "savedata.dat", data.get(), &error)) << error;
  EXPECT_EQ(data->layers[0].at(100, 200), 1);
  // layers[9] is the tenth and last layer in file order, the anti-armour layer.
  EXPECT_EQ(data->layers[9].at(100, 200), 2);
  EXPECT_EQ(data->HqRadius, 120);
  EXPECT_EQ(data->HqBonus, 40);
  EXPECT_EQ(data->FriendlyNames[0], "HQ Company Strength = ");
  EXPECT_EQ(data->EnemyNames[14], "Last one   Strength = ");
  // A name never set decodes as 22 spaces, the width every name has in the file.
  EXPECT_EQ(data->FriendlyNames[1], std::string(22, ' '));

  std::vector<uint8_t> longer = bytes;
  longer.push_back(9);  // nothing after the names is read
  EXPECT_TRUE(DecodeScenario(longer, "savedata.dat", data.get(), &error));

  struct Cut { size_t keep; const char* where; };
  // After the layers come two 4-byte HQ values and 30 names of 22 bytes, 660 bytes in all.
  // Dropping 660 + 8 + 1 bytes ends inside the last layer. Dropping 660 + 4 leaves only the first
  // HQ value, and dropping one byte cuts the last name. Keeping no bytes fails in the first layer.
  const Cut cuts[] = {{0, "unit code layer"},
                      {bytes.size() - 660 - 8 - 1, "anti-armour layer"},
                      {bytes.size() - 660 - 4, "HQ values"},
                      {bytes.size() - 1, "unit names"}};
  for (const Cut& cut : cuts) {
    std::vector<uint8_t> cutBytes(bytes.begin(), bytes.begin() + cut.keep);
    error.clear();
    EXPECT_FALSE(DecodeScenario(cutBytes, "m/savedata.dat", data.get(), &error));
    // Each failure message must quote the path passed in, the m/ folder included.
    EXPECT_NE(error.find("m/savedata.dat"), std::string::npos) << error;
    EXPECT_NE(error.find(cut.where), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pf
