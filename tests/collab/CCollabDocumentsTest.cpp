// The paintings a paint session shares, on the program's own documents:
// the identifier a painting gets when first offered, the painting written
// for the friend, and the friend's copy opened as a new painting that the
// next session resumes.
#include "base/ErrorCodes.h"
#include "collab/CCollabDocuments.h"
#include "documents/DocumentsAppTest.h"

using CCollabDocumentsTest = DocumentsAppTest;

TEST_F(CCollabDocumentsTest, AnOfferedPaintingIsOpenedAsTheFriendsCopyAndResumedByItsIdentifier)
{
    const auto documents = CCollabDocuments::MakeDefault();
    CCollabDocuments::ID none{}, offered{}, again{}, active{};
    ASSERT_EQ(documents->ActiveID(active), kErrNone);
    EXPECT_EQ(active, none) << "no identifier before the painting is offered";
    ASSERT_EQ(documents->OfferedID(offered), kErrNone);
    EXPECT_NE(offered, none);
    ASSERT_EQ(documents->OfferedID(again), kErrNone);
    EXPECT_EQ(again, offered) << "offered again, the painting keeps its identifier";

    std::vector<uint8_t> painting;
    ASSERT_EQ(documents->WriteActive(painting), kErrNone);
    ASSERT_FALSE(painting.empty());
    CDocument* original = m_pManager->ActiveDocument();
    CCollabDocuments::ID copy = offered;
    copy[0] ^= 0xFF; // the friend's side holds it under its own session's identifier
    ASSERT_EQ(documents->OpenShared(painting.data(), painting.size(), copy), kErrNone);
    ASSERT_EQ(m_pManager->DocumentCount(), 2);
    CDocument* opened = m_pManager->ActiveDocument();
    ASSERT_NE(opened, original);
    EXPECT_EQ(opened->CollabID(), copy);
    EXPECT_EQ(opened->Info().m_sName.Utf8(), "Collaboration");
    EXPECT_EQ(opened->Canvas().Width(), original->Canvas().Width());
    EXPECT_EQ(opened->Canvas().Height(), original->Canvas().Height());

    // Resuming finds the painting and makes it the active one; an all-zero
    // or unknown identifier finds nothing.
    EXPECT_EQ(documents->ResumeDocument(offered), 1);
    EXPECT_EQ(m_pManager->ActiveDocument(), original);
    EXPECT_EQ(documents->ResumeDocument(none), 0);
    CCollabDocuments::ID unknown = offered;
    unknown[15] ^= 1;
    EXPECT_EQ(documents->ResumeDocument(unknown), 0);

    // Bytes that are no painting open nothing.
    const std::vector<uint8_t> garbage(64, 0x5A);
    EXPECT_NE(documents->OpenShared(garbage.data(), garbage.size(), unknown), kErrNone);
    EXPECT_EQ(m_pManager->DocumentCount(), 2);
    EXPECT_EQ(m_pManager->ActiveDocument(), original);
}
