/*
 * Runs MeCab over a normalized text and turns each word it finds into one or more morphemes with
 * moras and an accent. The constructor links the dictionary files into a temporary folder, adds a
 * generated "dicrc" and opens the tagger there. Analyse then makes a lattice for each call, pins
 * word boundaries around the numbers and parses. A word that begins at a number is spelled by
 * SpellNumber, while the others are read from their feature columns. The pieces of the
 * NormalizedText lead each result back to its place in the typed text.
 */
#include "Kantelo/Reading/Dictionary.h"

#include "Kantelo/Reading/Kana.h"
#include "Kantelo/Reading/Numbers.h"
#include "Kantelo/Reading/Split.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <mecab.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Kantelo {

namespace {

/// The columns of a dictionary entry. That of an unknown word ends before the pronunciation.
enum Column { LastCategory = 3, ConjugatedForm = 5, Pronunciation = 8, Accent = 9, JoiningRules = 10, ColumnCount };

/// MeCab insists on a "dicrc" beside the dictionary, and the package ships none.
void StageDictionary(const std::filesystem::path& source, const std::filesystem::path& stage)
{
    // The targets are made absolute because a relative link would be resolved from the stage, not
    // from the working directory.
    for (const char* name : {"char.bin", "matrix.bin", "sys.dic", "unk.dic"})
        std::filesystem::create_symlink(std::filesystem::absolute(source / name), stage / name);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // MeCab opens it.
    std::ofstream(stage / "dicrc") << "cost-factor = 800\nbos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n";
}

/// Makes each number a word of its own.
void ConstrainBoundaries(MeCab::Lattice& lattice, const NormalizedText& text)
{
    const auto& pieces = text.Pieces();
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (pieces[index].number.empty())
            continue;
        // A piece stores only its start, so its end is the start of the next one, or the end of
        // the text for the last.
        const std::size_t end = index + 1 < pieces.size() ? pieces[index + 1].offset : text.Text().size();
        lattice.set_boundary_constraint(pieces[index].offset, MECAB_TOKEN_BOUNDARY);
        lattice.set_boundary_constraint(end, MECAB_TOKEN_BOUNDARY);
    }
}

/// An entry may hold several accent phrases, set apart by colons: "アリガトー:ゴザイマス’" with "2/5:4/5".
std::vector<Morpheme> ReadEntry(const MeCab::Node& node, std::string_view vowelBefore)
{
    // Missing columns become empty. An empty pronunciation still splits into one field, so an
    // unknown word yields one morpheme without moras.
    auto columns = Split(node.feature, ',');
    columns.resize(ColumnCount);

    Morpheme morpheme;
    morpheme.surface.assign(node.surface, node.length);
    for (std::size_t column = 0; column <= LastCategory; ++column)
        morpheme.category.append(columns[column]).append(",");
    morpheme.conjugatedForm = columns[ConjugatedForm];
    morpheme.joiningRules = columns[JoiningRules];

    // The う of 行こう and でしょう only lengthens the vowel before it.
    if (morpheme.Is("助動詞") && morpheme.surface == "う" && vowelBefore == "o")
        columns[Pronunciation] = "ー";

    const auto pronunciations = Split(columns[Pronunciation], ':');
    auto accents = Split(columns[Accent], ':');
    accents.resize(pronunciations.size());

    std::vector<Morpheme> parts;
    for (std::size_t part = 0; part < pronunciations.size(); ++part) {
        morpheme.moras = SplitMoras(pronunciations[part], vowelBefore);
        // Reading stops at the slash: "2/5" gives 2. A part without an accent field gives 0.
        morpheme.accent = LeadingInteger(accents[part]);
        parts.push_back(morpheme);
        // Set only after the first part is stored: that one leaves the choice to the grammar,
        // while later parts each begin a phrase.
        morpheme.joinsPrevious = false;
    }
    return parts;
}

}

Dictionary::Dictionary(const std::string& folder)
{
    // The files are mapped once opened, so the stage need not outlive this call.
    const Zorlin::TemporaryDirectory stage("kantelo");
    StageDictionary(folder, stage.GetPath().c_str());

    // MeCab takes its options like a main function, as pointers to mutable characters, so these
    // strings have to live until createTagger returns.
    std::string arguments[] = {"kantelo", "-r", (stage / "dicrc").c_str(), "-d", stage.GetPath().c_str()};
    std::vector<char*> argumentVector;
    for (std::string& argument : arguments)
        argumentVector.push_back(argument.data());
    m_tagger.reset(MeCab::createTagger(static_cast<int>(argumentVector.size()), argumentVector.data()));
    if (!m_tagger)
        throw std::runtime_error("cannot open the dictionary in " + folder);
}

std::vector<Morpheme> Dictionary::Analyse(const NormalizedText& text) const
{
    const std::unique_ptr<MeCab::Lattice> lattice(MeCab::createLattice());
    // This comes before the constraints, because setting a sentence clears the lattice and the
    // constraints are offsets into that sentence.
    lattice->set_sentence(text.Text().data(), text.Text().size());
    ConstrainBoundaries(*lattice, text);
    if (!m_tagger->parse(lattice.get()))
        throw std::runtime_error(lattice->what());

    std::vector<Morpheme> morphemes;
    // Starts after the begin node and stops at the end node, the only one without a successor.
    for (const MeCab::Node* node = lattice->bos_node()->next; node->next; node = node->next) {
        const auto offset = static_cast<std::size_t>(node->surface - lattice->sentence());
        const auto& first = text.PieceAt(offset);
        // The last byte decides the piece: a word of six bytes at offset 3 ends with byte 8.
        const auto& last = text.PieceAt(offset + node->length - 1);
        const bool followsSpeech = !morphemes.empty() && morphemes.back().IsSpoken();
        const std::string_view vowelBefore = followsSpeech ? morphemes.back().moras.back().vowel.symbol : "";

        for (Morpheme& part : first.number.empty() ? ReadEntry(*node, vowelBefore) : SpellNumber(first.number)) {
            // All parts of a word get the range of the whole word, by which GatherTokens later
            // recognizes that they belong together.
            part.bytes = {first.bytes.begin, last.bytes.end};
            part.codePoints = {first.codePoints.begin, last.codePoints.end};
            morphemes.push_back(std::move(part));
        }
    }
    return morphemes;
}

}
