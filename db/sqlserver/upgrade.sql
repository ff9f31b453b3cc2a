-- Brings a database made by an earlier version of schema.sql up to date; run each statement once,
-- on a database that lacks what it adds (init-db makes new databases complete).

-- A stored form keeps the path of the page that committed it.
ALTER TABLE FormValidator ADD PagePath varchar(400) NULL
GO

-- Sign-in accounts of the site: members (member_ref names whose records they are) and the membership
-- office (role 'staff'). Passwords are kept only as Argon2id hashes; demo_only 'Y' marks the accounts
-- of the demo data, which a real site never keeps.
IF OBJECT_ID('site_account') IS NULL
CREATE TABLE site_account (
    site_account_ref int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    email_address varchar(200) NOT NULL,
    password_hash varchar(200) NOT NULL,
    role varchar(10) NOT NULL CHECK (role IN ('member', 'staff')),
    member_ref int NULL,
    display_name varchar(200) NULL,
    demo_only char(1) NULL
)
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_site_account_email')
CREATE UNIQUE INDEX ux_site_account_email ON site_account (email_address)
GO
