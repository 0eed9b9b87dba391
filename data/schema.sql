-- The listing database "ombry.db": every table, view and index the guide reads,
-- and the saved-items table it writes. The rows come from separate files
-- (lookups.sql, then ombry.sql for the sample guide; velmora-guidegen for
-- generated guides), applied after this one.

-- Listings -------------------------------------------------------------------

-- Which guide category a listing belongs to (1 dining, 2 accommodations,
-- 3 nightlife, 4 attractions, 5 shopping, 6 tour operators).
CREATE TABLE listingcategories (
  ListingCategoryID INTEGER PRIMARY KEY,
  ListingCategory TEXT NOT NULL
);

-- Every listing, open or not. Coordinates may be missing or hold a text that
-- is no number; names may be missing or blank.
CREATE TABLE locations (
  LocationID INTEGER PRIMARY KEY,
  ListingCategoryID INTEGER NOT NULL,
  OpenStatusID INTEGER NOT NULL DEFAULT 1,
  LocationName1 TEXT,
  Address1 TEXT,
  City TEXT,
  State TEXT,
  Zip TEXT,
  Phone TEXT,
  TollFreePhone TEXT,
  GeoLatitude REAL,
  GeoLongitude REAL,
  WebsiteURL TEXT,
  PriceRangeID INTEGER NOT NULL DEFAULT 0,
  NeighborhoodID INTEGER,
  PaymentMethods TEXT,
  MembershipStatusID INTEGER NOT NULL DEFAULT 0,
  ShortDescription TEXT,
  LongDescription TEXT
);
CREATE INDEX locations_category ON locations (ListingCategoryID, OpenStatusID);

-- Choice lists ---------------------------------------------------------------

CREATE TABLE neighborhoods (NeighborhoodID INTEGER PRIMARY KEY, Neighborhood TEXT NOT NULL);
CREATE TABLE cuisines (CuisineID INTEGER PRIMARY KEY, CuisineName TEXT NOT NULL);
CREATE TABLE openfor (OpenForID INTEGER PRIMARY KEY, OpenForName TEXT NOT NULL);
CREATE TABLE priceranges (PriceRangeID INTEGER PRIMARY KEY, PriceRangeName TEXT NOT NULL);
CREATE TABLE accommodationtypes (AccommodationTypeID INTEGER PRIMARY KEY, AccommodationType TEXT NOT NULL);
CREATE TABLE amenities (AmenityID INTEGER PRIMARY KEY, Amenity TEXT NOT NULL);
CREATE TABLE nightlifefeatures (NightlifeFeatureID INTEGER PRIMARY KEY, NightlifeFeature TEXT NOT NULL);
CREATE TABLE attractiontypes (AttractionTypeID INTEGER PRIMARY KEY, AttractionType TEXT NOT NULL);
CREATE TABLE shoppingtypes (ShoppingTypeID INTEGER PRIMARY KEY, ShoppingType TEXT NOT NULL);
CREATE TABLE tourtypes (TourTypeID INTEGER PRIMARY KEY, TourType TEXT NOT NULL);

-- Event categories of the events feed. Not keyed: an id may appear twice, and
-- then the later row names the category.
CREATE TABLE categories (id INTEGER NOT NULL, name TEXT NOT NULL);

-- Link tables: the choices of one listing ---------------------------------

CREATE TABLE restaurantcuisines (LocationID INTEGER NOT NULL, CuisineID INTEGER NOT NULL);
CREATE TABLE restaurantopenfor (LocationID INTEGER NOT NULL, OpenForID INTEGER NOT NULL);
CREATE TABLE accommodations (LocationID INTEGER NOT NULL, AccommodationTypeID INTEGER NOT NULL);
CREATE TABLE accommodationamenities (LocationID INTEGER NOT NULL, AmenityID INTEGER NOT NULL);
CREATE TABLE nightlifenightlifefeatures (LocationID INTEGER NOT NULL, NightlifeFeatureID INTEGER NOT NULL);
CREATE TABLE attractionattractiontypes (LocationID INTEGER NOT NULL, AttractionTypeID INTEGER NOT NULL);
CREATE TABLE shoppingshoppingtypes (LocationID INTEGER NOT NULL, ShoppingTypeID INTEGER NOT NULL);
CREATE TABLE tourtourtypes (LocationID INTEGER NOT NULL, TourTypeID INTEGER NOT NULL);

CREATE INDEX restaurantcuisines_location ON restaurantcuisines (LocationID);
CREATE INDEX restaurantopenfor_location ON restaurantopenfor (LocationID);
CREATE INDEX accommodations_location ON accommodations (LocationID);
CREATE INDEX accommodationamenities_location ON accommodationamenities (LocationID);
CREATE INDEX nightlifenightlifefeatures_location ON nightlifenightlifefeatures (LocationID);
CREATE INDEX attractionattractiontypes_location ON attractionattractiontypes (LocationID);
CREATE INDEX shoppingshoppingtypes_location ON shoppingshoppingtypes (LocationID);
CREATE INDEX tourtourtypes_location ON tourtourtypes (LocationID);

-- Saved items: the only table the guide writes. No key: the same item may be
-- saved more than once. 0 in an id column means none.
CREATE TABLE mytrips (
  LocationID INTEGER NOT NULL DEFAULT 0,
  Category TEXT,
  EventID INTEGER NOT NULL DEFAULT 0,
  SolvaneID INTEGER NOT NULL DEFAULT 0
);

-- Category views -------------------------------------------------------------
-- The open listings of one category, with every column of locations, each
-- listing once: a view joins no link table, so a listing with several choices
-- does not come once per choice.

CREATE VIEW vwRestaurant AS
  SELECT * FROM locations WHERE ListingCategoryID = 1 AND OpenStatusID = 1;
CREATE VIEW vwAccommodation AS
  SELECT * FROM locations WHERE ListingCategoryID = 2 AND OpenStatusID = 1;
CREATE VIEW vwNightlife AS
  SELECT * FROM locations WHERE ListingCategoryID = 3 AND OpenStatusID = 1;
CREATE VIEW vwAttraction AS
  SELECT * FROM locations WHERE ListingCategoryID = 4 AND OpenStatusID = 1;
CREATE VIEW vwShopping AS
  SELECT * FROM locations WHERE ListingCategoryID = 5 AND OpenStatusID = 1;
CREATE VIEW vwTour AS
  SELECT * FROM locations WHERE ListingCategoryID = 6 AND OpenStatusID = 1;

CREATE VIEW vwNeighborhood AS
  SELECT NeighborhoodID, Neighborhood FROM neighborhoods;
