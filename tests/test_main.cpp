#include <cfenv>

#include <gtest/gtest.h>

int
main(int argc, char **argv)
{
	/* As in kwadrat itself: undo the flush to zero that fast-math start-up code sets. */
	std::fesetenv(FE_DFL_ENV);
	::testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
